#include "meta/SchemaMetaDataMethods.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "meta/SchemaMemberClasses.h"

namespace tesk {

namespace {

/// One input or output: its type, and its name (null for the numbered default name).
struct Argument {
    COSNameID type;
    const char* name;
};

void add(COSMethodSignature& signature, const Argument& argument, bool input)
{
    if (!argument.name)
        input ? signature.addInput(argument.type) : signature.addOutput(argument.type);
    else if (input)
        signature.addInput(argument.type, COSString(argument.name));
    else
        signature.addOutput(argument.type, COSString(argument.name));
}

/// A new signature the caller owns.
COSMethodSignature* makeSignature(std::initializer_list<Argument> inputs,
    std::initializer_list<Argument> outputs, bool variableInputs = false)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    for (const Argument& input : inputs)
        add(*signature, input, true);
    if (variableInputs)
        signature->setVariableInputs();
    for (const Argument& output : outputs)
        add(*signature, output, false);
    return signature.release();
}

// The class's own type: the objects the methods are called on.
const char* const kSelf = "meta.MetaData";
const char* const kSelfScalar = "meta.MetaData scalar";

const char* const kAny = "any";
const char* const kEventName = "char vector";
const char* const kCallback = "function_handle scalar";
const char* const kPropertyListener = "event.proplistener";

/// The inputs of the addlistener forms that name properties: the sources, the properties as
/// given, the event name and the callback.
COSMethodSignature* makePropertyListenerSignature(Argument properties)
{
    return makeSignature({ { COSNameID(kSelf), "sources" }, properties,
                             { COSNameID(kEventName), "eventname" }, { COSNameID(kCallback), "callback" } },
        { { COSNameID(kPropertyListener), "L" } });
}

} // namespace

void SchemaMetaDataClass::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    // Each description is the class's from the call on, also when adding it fails.
    const COSNameID self(kSelf);
    cls->addMethod(new MetaDataConstructor(
        cls, std::unique_ptr<COSMethodSignature>(makeSignature({}, { { self, nullptr } }))));
    cls->addMethod(new DefaultScalarElementOverrideMI(cls, makeSignature({}, { { self, nullptr } })));
    cls->addMethod(new HandleFindobjOverrideMI(cls, "findobj"));
    cls->addMethod(new HandleFindpropOverrideMI(cls, "findprop"));
    cls->addMethod(new HandleIsvalidOverrideMI(
        cls, makeSignature({ { self, "obj" } }, { { COSNameID("logical"), "validity" } }), "isvalid"));
    cls->addMethod(new HandleNotify2OverrideMI(
        cls, makeSignature({ { self, "sources" }, { COSNameID(kAny), "eventname" } }, {}), "notify"));
    cls->addMethod(new HandleNotify3OverrideMI(cls, "notify"));
    cls->addMethod(new HandleAddListener3OverrideMI(cls, "addlistener"));
    cls->addMethod(new HandleAddListener4OverrideMI(cls, "addlistener"));
    cls->addMethod(new HandleAddListener4stringOverrideMI(cls, "addlistener"));
    cls->addMethod(new HandleAddListener4cellOverrideMI(cls, "addlistener"));
}

DefaultScalarElementOverrideMI::DefaultScalarElementOverrideMI(COSClass* cls, COSMethodSignature* signature)
    : class_(cls)
    , signature_(signature)
{
}

DefaultScalarElementOverrideMI::~DefaultScalarElementOverrideMI() = default;

void DefaultScalarElementOverrideMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int, const COSValue*) const
{
    static const COSNameID metaDataID(kSelf);
    COSClassI* metaData = COSClassI::igetClass(metaDataID, false);
    if (!metaData)
        throwError<InvalidClassMsgException>(metaDataID.getText());
    // The class's own client: the caller's would not pass the private constructor.
    outputs[0] = COSValue(omConstructObjectWithClient(metaDataID, 0, nullptr, metaData->getClient()));
    outputCount = 1;
}

HandleMethodsOverrideBaseMI::HandleMethodsOverrideBaseMI(
    COSClass* cls, COSMethodSignature* signature, const char* methodName)
    : class_(cls)
    , signature_(signature)
    , methodName_(methodName)
{
}

HandleMethodsOverrideBaseMI::~HandleMethodsOverrideBaseMI() = default;

void HandleMethodsOverrideBaseMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    static const COSNameID handleID("handle");
    const std::size_t count = static_cast<std::size_t>(std::max(inputCount, 0));
    std::vector<const vqArray_tag*> arguments
        = translateOutOfMemory([count] { return std::vector<const vqArray_tag*>(count); });
    for (std::size_t i = 0; i < count; ++i)
        arguments[i] = pointerValue<const vqArray_tag*>(inputs[i]);
    // Called on handle by name, so the call cannot come back here through the object's class.
    vqArray_tag* result = nullptr;
    omCallMethod(handleID, COSNameID(methodName_), COSGetPublicClient(), std::min(outputCount, 1), &result,
        inputCount, arguments.data(), false);
    // notify gives nothing: the slot stays empty.
    outputs[0] = COSValue(result);
    outputCount = 1;
}

HandleFindobjOverrideMI::HandleFindobjOverrideMI(COSClass* cls, const char* name)
    : HandleMethodsOverrideBaseMI(cls,
        makeSignature({ { COSNameID(kSelf), "H" }, { COSNameID(kAny), "varargin" } },
            { { COSNameID(kSelf), "HM" } }, true),
        name)
{
}

HandleFindpropOverrideMI::HandleFindpropOverrideMI(COSClass* cls, const char* name)
    : HandleMethodsOverrideBaseMI(cls,
        makeSignature({ { COSNameID(kSelfScalar), "object" }, { COSNameID(kAny), "propname" } },
            { { COSNameID("meta.property"), "prop" } }),
        name)
{
}

HandleIsvalidOverrideMI::HandleIsvalidOverrideMI(
    COSClass* cls, COSMethodSignature* signature, const char* name)
    : HandleMethodsOverrideBaseMI(cls, signature, name)
{
}

HandleNotify2OverrideMI::HandleNotify2OverrideMI(
    COSClass* cls, COSMethodSignature* signature, const char* name)
    : HandleMethodsOverrideBaseMI(cls, signature, name)
{
}

HandleNotify3OverrideMI::HandleNotify3OverrideMI(COSClass* cls, const char* name)
    : HandleMethodsOverrideBaseMI(cls,
        makeSignature({ { COSNameID(kSelf), "sources" }, { COSNameID(kAny), "eventname" },
                          { COSNameID("event.EventData scalar"), "eventdata" } },
            {}),
        name)
{
}

HandleAddListener3OverrideMI::HandleAddListener3OverrideMI(COSClass* cls, const char* name)
    : HandleMethodsOverrideBaseMI(cls,
        makeSignature({ { COSNameID(kSelf), "sources" }, { COSNameID(kEventName), "eventname" },
                          { COSNameID(kCallback), "callback" } },
            { { COSNameID("event.listener"), "L" } }),
        name)
{
}

HandleAddListener4OverrideMI::HandleAddListener4OverrideMI(COSClass* cls, const char* name)
    : HandleMethodsOverrideBaseMI(
        cls, makePropertyListenerSignature({ COSNameID("meta.property"), "properties" }), name)
{
}

HandleAddListener4stringOverrideMI::HandleAddListener4stringOverrideMI(COSClass* cls, const char* name)
    : HandleMethodsOverrideBaseMI(
        cls, makePropertyListenerSignature({ COSNameID(kAny), "propertyname" }), name)
{
}

HandleAddListener4cellOverrideMI::HandleAddListener4cellOverrideMI(COSClass* cls, const char* name)
    : HandleMethodsOverrideBaseMI(
        cls, makePropertyListenerSignature({ COSNameID("cell"), "propertynames" }), name)
{
}

} // namespace tesk
