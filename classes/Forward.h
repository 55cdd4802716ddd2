// Forward declarations of the class object's types, for headers that only name them.
#pragma once

class OpaqueMethodCallMetaData;
class OpaqueMethodMetaData;

namespace tesk {

class COSClassI;
class ConstructorInstanceData;
class COSCustomConnector;
class DispatcherClassInfo;
class EnumLookup;
class OpaqueMetaData;
struct DataSpec;
struct PropertyAttributes;

} // namespace tesk
