/*
 * Holds the settings of one graph axis, copies and archives them, and works out the axis length. A
 * new axis is 300 units long, but ResetContent leaves -1, which getSize returns as it stands while
 * auto-size is off.
 */
#include "libs/orvand/Eje.h"

IMPLEMENT_SERIAL(CEje, CObject, 1)

CEje::CEje()
    : m_log(0), m_min(0), m_max(100), m_divMayor(10), m_divMenor(2), m_size(300), m_autoSize(0),
      m_marginSum(20), m_minSize(100), m_clientExtent(100)
{
}

CEje::CEje(const CEje& other) : CObject() { *this = other; }

// Copy construction also comes through here, so a member left out of this list would stay
// uninitialised in a copy.
CEje& CEje::operator=(const CEje& other)
{
    if (this == &other) return *this;
    m_title = other.m_title;
    m_log = other.m_log;
    m_min = other.m_min;
    m_max = other.m_max;
    m_divMayor = other.m_divMayor;
    m_divMenor = other.m_divMenor;
    m_size = other.m_size;
    m_autoSize = other.m_autoSize;
    m_marginSum = other.m_marginSum;
    m_minSize = other.m_minSize;
    m_clientExtent = other.m_clientExtent;
    return *this;
}

CEje::~CEje() { ResetContent(); }

void CEje::ResetContent()
{
    m_title.Empty();
    m_log = 0;
    m_min = 0;
    m_max = 100;
    m_divMayor = 10;
    m_divMenor = 2;
    m_size = -1;
    m_autoSize = 0;
    m_marginSum = 20;
    m_minSize = 100;
    m_clientExtent = 100;
}

int CEje::getSize() const
{
    if (!m_autoSize) return m_size;
    // In 64 bits: extents and margins come from files and callers unchecked.
    long long fit = static_cast<long long>(m_clientExtent) - m_marginSum;
    // With margins of 20 and a minimum of 100, an extent of 500 gives 480, while 110 leaves 90 and
    // gives 100.
    return fit > m_minSize ? static_cast<int>(fit) : m_minSize;
}

void CEje::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_title << m_log << m_min << m_max << m_divMayor << m_divMenor << m_size << m_autoSize
           << m_marginSum << m_minSize << m_clientExtent;
    } else {
        ar >> m_title >> m_log >> m_min >> m_max >> m_divMayor >> m_divMenor >> m_size >> m_autoSize
           >> m_marginSum >> m_minSize >> m_clientExtent;
    }
}
