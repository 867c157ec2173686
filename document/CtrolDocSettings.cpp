// The settings file of the design document.
//
// Layout (archive encodings: ints 4 bytes, doubles 8 bytes, little-endian; the string with its
// length prefix):
//   identifier string, "dvlsettings_" and a version in its last five characters
//   int m_settingD, int m_settingE, int m_settingF, int m_settingA, double m_settingB,
//   int m_settingC
//   version >= 1: double default fmin (Hz), double default fmax (Hz)
//   version >= 2: int organise after loading, int organise after modifications
#include "document/CtrolDoc.h"

#include "core/AppState.h"
#include "document/CtrolDocWindows.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kCorruptedMessage = "DVLSettings.dvlset file is corrupted.";
constexpr int kVersion0IdentifierLength = 25;
constexpr int kIdentifierPrefixLength = 12; // "dvlsettings_"

int SettingsVersion(const CString& identifier)
{
    if (identifier.GetLength() == kVersion0IdentifierLength) return 0;
    if (identifier.GetLength() < 5) return std::atoi(identifier.c_str());
    return std::atoi(identifier.Right(5).c_str());
}

} // namespace

CString CCtrolDoc::SettingsFilePath() { return dv::JoinPath(dv::ConfigFolder(), kSettingsFileName); }

void CCtrolDoc::ReadSettings(bool applyRangeToRecords)
{
    const CString path = SettingsFilePath();
    // Only a regular file: opening a pipe or device of that name could block or never end.
    if (!dv::FileExists(path)) return;
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return;
    try {
        CArchive ar(&file, CArchive::load);
        CString identifier = ar.ReadCString();
        if (identifier.Left(kIdentifierPrefixLength) != CString("dvlsettings_")) {
            AfxMessageBox(kCorruptedMessage, MB_OK);
            return;
        }
        const int version = SettingsVersion(identifier);
        std::int32_t i = 0;
        double d = 0;
        // Each value is stored as soon as it is read, so a file that ends early keeps what it had.
        ar >> i; m_settingD = i;
        ar >> i; m_settingE = i;
        ar >> i; m_settingF = i;
        ar >> i; m_settingA = i;
        ar >> d; m_settingB = d;
        ar >> i; m_settingC = i;
        if (version >= 1) {
            double fmin = 0;
            double fmax = 0;
            ar >> fmin;
            m_defaultFmin = fmin;
            ar >> fmax;
            m_defaultFmax = fmax;
            if (applyRangeToRecords) {
                for (CDocDat* record : {&m_outerRecord, &m_innerRecord, &m_savedOuterRecord, &m_savedInnerRecord}) {
                    record->m_dat.fmin = fmin;
                    record->m_dat.fmax = fmax;
                }
            }
        }
        if (version >= 2) {
            ar >> i;
            SetOrganizeOnLoad(i);
            ar >> i;
            SetOrganizeOnChange(i);
        }
    } catch (const CException&) {
        AfxMessageBox(kCorruptedMessage, MB_OK);
    }
}

void CCtrolDoc::SaveSettings()
{
    const CString path = SettingsFilePath();
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << CString(kSettingsIdentifier);
        ar << std::int32_t(m_settingD) << std::int32_t(m_settingE) << std::int32_t(m_settingF)
           << std::int32_t(m_settingA) << m_settingB << std::int32_t(m_settingC);
        ar << m_defaultFmin << m_defaultFmax;
        ar << std::int32_t(GetOrganizeOnLoad()) << std::int32_t(GetOrganizeOnChange());
        ar.Close();
    }
    if (dv::MakeFolders(dv::ConfigFolder()) && dv::WriteFileSafely(path, mem.Data())) return;
    CString message;
    message.Format("Settings could not be saved in %s", path.c_str());
    AfxMessageBox(message, MB_OK);
}

void CCtrolDoc::SetOrganizeOptions(int afterLoading, int afterModifications)
{
    SetOrganizeOnLoad(afterLoading);
    SetOrganizeOnChange(afterModifications);
}

void CCtrolDoc::OnSettings()
{
    // The file again: another design window may have saved other values since this document
    // read it. They go to the pages and to the defaults of new designs, never to the open design,
    // so that opening the sheet (or cancelling it) leaves the design as it is.
    ReadSettings(false);
    SettingsSheetInput input;
    input.minimumFrequency = NumbToElect(m_defaultFmin, false);
    input.maximumFrequency = NumbToElect(m_defaultFmax, false);
    input.organizeOnLoad = GetOrganizeOnLoad();
    input.organizeOnChange = GetOrganizeOnChange();
    if (Host().RunSettingsSheet(*this, input) == IDOK) SaveSettings();
}
