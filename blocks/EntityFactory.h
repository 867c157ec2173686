#pragma once
// The entity factory: the block of an entity type, built for a converter. Whoever makes a
// converter hands it the factory of the design's blocks.
#include <functional>
#include <memory>

class CConverter;
class CEntity;

// Makes the block of a type for a converter; null for a type without a block.
using EntityFactory = std::function<std::unique_ptr<CEntity>(int type, CConverter* converter)>;
