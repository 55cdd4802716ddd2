// Forward declarations of the foundation's private types, for headers that only name them.
#pragma once

namespace tesk {

class COSContextI;
class COSGenericPropI;
class COSPackageI;
class DovrikInterfaceDataI;
class TESK_ShutdownObject;
struct MethodData;
struct MethodsAttributes;

} // namespace tesk
