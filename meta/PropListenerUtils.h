// PropListenerUtils: the checks of a property listener's arguments, made before the listener.
#pragma once

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSClassI;
class COSPropInfo;

/// The sources and their class, the properties given by meta objects or a name (cells of them
/// nested), the containers, and whether each property lets listeners hear the event. Invalid
/// arguments raise; doubtful ones warn and let the listener be made. Nothing keeps state.
class PropListenerUtils {
public:
    PropListenerUtils() = delete;

    /// The class named by the array's class name. Raises InvalidHandle when the first object is
    /// destroyed or no class of that name is loaded; an empty array only names its class.
    static COSClassI* checkObjAndClass(const vqArray_tag* sources);
    /// A new 1-by-1 array of the meta object of the named property, checked against the class.
    /// Raises InvalidProperty when there is no such property.
    static vqArray_tag* validateSourceString(
        const vqArray_tag* sources, const char* name, COSClassI* cls, COSNameID event);
    /// properties: meta.property objects, or a cell of them; a cell below the top level warns.
    static void validateSourceMeta(const vqArray_tag* sources, const vqArray_tag* properties, COSClassI* cls,
        COSNameID event, bool topLevel, bool warnOnly);
    /// containers: objects, or a cell of them; a cell below the top level warns. flag is the
    /// top-level flag the property check gets at the leaves, where unknown properties raise.
    static void validateContainerCell(const vqArray_tag* containers, const vqArray_tag* properties,
        COSNameID event, bool topLevel, bool flag);
    /// Each element in order: unknown properties raise, or warn with warnOnly; properties of
    /// another class, or dynamic properties the sources do not return, warn.
    static void validateProperties(const vqArray_tag* sources, const vqArray_tag* properties, COSClassI* cls,
        COSNameID event, bool warnOnly);
    /// Warns when the property does not let listeners hear the get or set event.
    static void checkObservability(const char* className, const COSPropInfo* prop, COSNameID event);
};

} // namespace tesk
