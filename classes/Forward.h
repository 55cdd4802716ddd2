// Forward declarations of the class object's types, for headers that only name them.
#pragma once

class OpaqueMethodCallMetaData;
class OpaqueMethodMetaData;

namespace tesk {

class COSClassI;
class COSCustomConnector;
class DispatcherClassInfo;
class EnumLookup;
struct DataSpec;
struct PropertyAttributes;

} // namespace tesk
