// What the environment's Java library hands the class system: the function that shows an
// object to Java, and the class whose objects offer themselves through it.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

namespace tesk {
class COSInterface;
} // namespace tesk

/// The array standing for the object on the Java side.
using teskJavaFcn = vqArray_tag* (*)(tesk::COSInterface* object);

/// Replaces the function the "java" method calls; null removes it, and "java" then gives nothing.
TESK_API void teskSetJavaFcn(teskJavaFcn fn);
/// Registers the class "JavaVisible"; called once, at start-up, after the handle classes.
TESK_API void teskRegisterJavaVisibleClass();
