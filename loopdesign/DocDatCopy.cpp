// CDocDat assignment. The merged curves and the losses belong to the record's own window and
// design, and the stored pairs and the given compensator to the record itself: a copy leaves them.
#include "loopdesign/DocDat.h"

#include "plants/Plant.h"

CDocDat& CDocDat::operator=(const CDocDat& other)
{
    if (this == &other) return *this;
    // Into the existing plant objects: they keep their dynamic class.
    *m_plant = *other.m_plant;
    *m_secondPlant = *other.m_secondPlant;
    CopyDesign(other);
    m_graphs = other.m_graphs;
    return *this;
}

void CDocDat::CopyDesign(const CDocDat& other)
{
    if (this == &other) return;
    m_values = other.m_values;
    m_A = other.m_A;
    m_currentSensor = other.m_currentSensor;
    m_pcmcModulator = other.m_pcmcModulator;
    m_pcmcSet = other.m_pcmcSet;
    m_sensor = other.m_sensor;
    m_modulator = other.m_modulator;
    m_compensator = other.m_compensator;
    m_multiplier = other.m_multiplier;
    m_refStep = other.m_refStep;
    m_refStepShape = other.m_refStepShape;
    m_vinStep = other.m_vinStep;
    m_vinStepShape = other.m_vinStepShape;
    m_ioStep = other.m_ioStep;
    m_ioStepShape = other.m_ioStepShape;
    m_refRamp = other.m_refRamp;
    m_dat = other.m_dat;
    m_ccc = other.m_ccc;
    m_trafunci = other.m_trafunci;
}
