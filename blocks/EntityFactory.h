#pragma once
// The entity factory: the block of an entity type, built for a converter.
#include <functional>
#include <memory>

class CConverter;
class CEntity;

// Makes the block of a type for a converter; null for a type without a block.
using EntityFactory = std::function<std::unique_ptr<CEntity>(int type, CConverter* converter)>;

// The program's blocks by type: 0 the single-line diagram, 1 the power stage, 9 the current-loop,
// 11 the voltage-loop and 13 the closed-loop models. The other types answer null until
// their blocks exist; any other number answers null.
std::unique_ptr<CEntity> CreateEntity(int type, CConverter* converter);
