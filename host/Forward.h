// Forward declarations of the host's types, for headers that only name them.
#pragma once

namespace tesk {

class ConstructorInstanceData;
class DovrikInterfaceDataI;
class OpaqueMetaData;

} // namespace tesk
