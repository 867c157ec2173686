// CConverter: construction, the batch of events and the records.
#include "blocks/Converter.h"

#include "blocks/BlockRoles.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/Entity.h"
#include "blocks/EntityEvents.h"
#include "blocks/MessageController.h"
#include "blocks/PlantNovel.h"
#include "blocks/Unifilar.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"

// Builds a converter's blocks through its factory, links them as observers, turns their events
// into graph refreshes and writes their records. The type set is filled first because creating the
// blocks walks it. The message controller is made last, so no block event may reach Update while
// the blocks are still being created. Later, BeginUpdate opens a batch, each block event passes
// through Update, and the event that completes the batch triggers the refreshes and notifications.
CConverter::CConverter(EntityFactory factory) : m_factory(std::move(factory))
{
    for (int type = 0; type < kEntityTypeCount; ++type) m_iterationSet.insert(type);
    CreateEntities();
    m_controller = std::make_unique<CMessageController>();
}

// The blocks go together: none detaches from another first, since none outlives the converter.
CConverter::~CConverter() = default;

// Works in passes, because the typed pointers and the observation links need every block to exist
// first. The pointers are also in place before any SetDefaults runs.
void CConverter::CreateEntities()
{
    // The converter is the first observer of every block; defaults are applied without events.
    for (int type : m_iterationSet) {
        std::unique_ptr<CEntity> entity = m_factory ? m_factory(type, this) : nullptr;
        // A type the factory does not make stays null in m_byType, which is why later visits test
        // GetEntity.
        if (!entity) continue;
        entity->Attach(this);
        // m_entities owns the block and m_byType only points to it; the pointer is taken before
        // the move empties the local one.
        m_byType[static_cast<size_t>(type)] = entity.get();
        m_entities[type] = std::move(entity);
    }
    // Casting a null block gives null, so a missing block needs no test here. Block 3 fills two
    // pointers, one for each of its roles.
    TypedBlocks& b = m_typedBlocks;
    b.diagram = dynamic_cast<CUnifilar*>(GetEntity(0));
    b.powerStage = dynamic_cast<CPlantNovel*>(GetEntity(1));
    b.currentSensor = dynamic_cast<CSensorRole*>(GetEntity(3));
    b.updateTechnique = dynamic_cast<CUpdateTechniqueRole*>(GetEntity(3));
    b.gridSensor = dynamic_cast<CGridSensorRole*>(GetEntity(4));
    b.voltageSensor = dynamic_cast<CSensorRole*>(GetEntity(5));
    b.synch = dynamic_cast<CSynchRole*>(GetEntity(6));
    b.modulator = dynamic_cast<CModulatorRole*>(GetEntity(8));
    b.currentLoop = dynamic_cast<CConverterEntityWithoutRi*>(GetEntity(9));
    b.currentCompensator = dynamic_cast<CCompensatorRole*>(GetEntity(10));
    b.voltageLoop = dynamic_cast<CConverterEntityWithoutRv*>(GetEntity(11));
    b.voltageCompensator = dynamic_cast<CCompensatorRole*>(GetEntity(12));
    for (int type : m_iterationSet)
        if (CEntity* entity = GetEntity(type)) entity->SetDefaults();
    // Dependants attach in ascending type order, so every block serves the converter, then its
    // dependants by type, then (later) its windows.
    for (int type : m_iterationSet) {
        CEntity* dependant = GetEntity(type);
        if (!dependant) continue;
        for (int subjectType : dependant->GetObservedSubjects())
            if (CEntity* subject = GetEntity(subjectType)) subject->Attach(dependant);
    }
}

std::unique_ptr<CEntity> CConverter::MakeEntity(int type) { return m_factory ? m_factory(type, this) : nullptr; }

// Types without a block are left out, so the result can be shorter than the list given.
std::vector<CEntity*> CConverter::EntitiesOf(const std::vector<int>& types)
{
    std::vector<CEntity*> entities;
    for (int type : types)
        if (CEntity* entity = GetEntity(type)) entities.push_back(entity);
    return entities;
}

// Each record follows its type number, unlike in Serialize, so these bytes are for comparing and
// cannot be loaded through it.
std::vector<std::uint8_t> CConverter::GetStateRecord()
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        for (auto& [type, entity] : m_entities) {
            ar << std::int32_t(type);
            entity->Serialize(ar);
        }
        // Closed before mem is read, so that nothing still buffered is missing from the result.
        ar.Close();
    }
    return mem.Data();
}

void CConverter::BeginUpdate(int count) { m_controller->BeginUpdate(count); }

void CConverter::Update(CSubject* subject, int eventId)
{
    using namespace entity_event;
    if (eventId >= kFirstWindowEvent) return;
    auto* entity = dynamic_cast<CEntity*>(subject);
    if (!entity) return;
    m_controller->AddEvent(entity, eventId);
    // Dependants are served after the converter and re-emit depth-first, so the batch completes
    // inside the last re-emission, or at once for an event without dependants.
    if (!m_controller->IsComplete()) return;

    Notify(kDesignChanged);
    const auto select = [this](auto predicate) { return m_controller->SelectTypes(predicate); };
    RefreshBodeCurves(select(IsBodeEvent));
    RefreshEMICurves(select([](int id) { return id == kAttenuationCurvesChanged; }));
    RebuildWaveforms(select([](int id) { return id == kWaveformsChanged; }));

    // The set is emptied and refilled from the reporting blocks alone: if only type 10 reports,
    // only its curves remain. With no report the old set stays.
    if (const std::vector<int> types = select([](int id) { return id == kNyquistCurvesChanged; }); !types.empty()) {
        m_nyquistSet.RemoveAll();
        for (CEntity* e : EntitiesOf(types)) e->FillNyquistCurves(m_nyquistSet);
        Notify(kNyquistSetReady);
    }
    if (const std::vector<int> types = select([](int id) { return id == kTransientsChanged; }); !types.empty()) {
        m_transientSet.RemoveAll();
        for (CEntity* e : EntitiesOf(types)) e->FillTransients(m_transientSet, nullptr, nullptr);
        Notify(kTransientSetReady);
    }
    RefreshSolutionMaps(select(IsSolutionMapEvent));
    for (CEntity* e : EntitiesOf(select(IsDesignPointEvent))) e->NotifyDesignPointChanged();
    if (const std::vector<int> types = select([](int id) { return id == kPictureChanged; }); !types.empty()) {
        // Stored before the notification, since observers fetch the list through
        // GetChangedPictures.
        m_changedPictures = types;
        Notify(kPicturesChanged);
    }
}

// No type numbers or lengths are written, so loading needs the same set of blocks as storing did.
void CConverter::Serialize(CArchive& ar)
{
    for (int type : m_iterationSet)
        if (CEntity* entity = GetEntity(type)) entity->Serialize(ar);
}
