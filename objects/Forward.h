// Forward declarations of the object's types, for headers that only name them.
#pragma once

namespace tesk {

class COSCycleInfo;
class COSInterfaceI;
class COSListenerI;
class ListenerNode;
class ListenerPair;
class ListenerTable;

} // namespace tesk
