// Classes with methods of chosen shapes for the method-call tests: each method logs its calls
// (with the client it received and the client on top of the stack) and runs an optional body.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "platform/sim/LanguageDefinedMethod.h"
#include "platform/sim/TestDataType.h"
#include "platform/sim/vqsim.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace calltest {

using testsupport::expectError;

using namespace tesk;

using Body = std::function<void(
    const COSClient* client, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs)>;

// Describes one method to generate. The defaults give a public, unsealed instance method with one
// "any" input and one "any" output. The tests initialise it by position, as in { "guarded",
// kProtectedAccess }, so name and access must stay the first two fields.
struct Shape {
    std::string name;
    MemberAccess access = kPublicAccess;
    bool isStatic = false;
    /// Written in the environment's language (pass-through arguments).
    bool language = false;
    std::vector<std::string> inputs = { "any" };
    std::vector<std::string> outputs = { "any" };
    // Adds to the declared inputs rather than replacing them.
    bool variableInputs = false;
    bool sealed = false;
    // When empty, the method only logs its call and leaves outputs and outputCount as they were.
    Body body = {};
    /// Tells definitions of one name apart in the log.
    std::string tag = {};
};

// One logged run. The client pointers are borrowed; comparing top with a class's client shows
// under whose identity the method ran.
struct Call {
    std::string method;
    const COSClient* client;
    const COSClient* top;
    /// What omGetClient answered inside the method.
    const COSClient* current;
    int inputCount;
    std::vector<COSValue> inputs;
};

// A static inside an inline function is one log for the whole program. It outlives a single test,
// so the fixture clears it in SetUp, and a test that checks several calls one by one clears it
// between them.
inline std::vector<Call>& calls()
{
    static std::vector<Call> log;
    return log;
}

// The order of the type names is the order of the arguments. The caller owns the result;
// ShapedMethod deletes it in its destructor.
inline COSMethodSignature* signatureOf(const Shape& shape)
{
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    for (const std::string& type : shape.inputs)
        signature->addInput(COSNameID(type.c_str()));
    for (const std::string& type : shape.outputs)
        signature->addOutput(COSNameID(type.c_str()));
    if (shape.variableInputs)
        signature->setVariableInputs();
    return signature;
}

// The base class is a parameter so that library methods and language-defined methods share the
// same logging and differ only in their type.
template <class Base>
class ShapedMethod : public Base {
public:
    explicit ShapedMethod(Shape shape)
        : shape_(std::move(shape))
        , signature_(signatureOf(shape_))
    {
    }
    ~ShapedMethod() override { delete signature_; }
    // The pointer refers to the stored shape and is valid only as long as this method object.
    const char* getName() const override { return shape_.name.c_str(); }
    MemberAccess getMemberAccess() const override { return shape_.access; }
    COSMethodSignature* getMethodSignature() const override { return signature_; }
    bool isStatic() const override { return shape_.isStatic; }
    bool isSealed() const override { return shape_.sealed; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override
    {
        // The entry is written before the body runs, so a body that throws still leaves its trace.
        // The clients have to be read here, during the call, because they describe the state
        // inside the method. A tag takes the place of the name when there is one.
        calls().push_back({ shape_.tag.empty() ? shape_.name : shape_.tag, client,
            COSContextI::igetThreadContext()->getTopClient().client, omGetClient(), inputCount,
            std::vector<COSValue>(inputs, inputs + inputCount) });
        if (shape_.body)
            shape_.body(client, outputCount, outputs, inputCount, inputs);
    }

private:
    // Must stay declared before signature_: members are initialised in declaration order, and
    // signatureOf reads this member after the parameter has been moved into it.
    Shape shape_;
    COSMethodSignature* signature_;
};

inline COSMethodInfo* makeMethod(const Shape& shape)
{
    if (shape.language)
        return new ShapedMethod<tesk::sim::LanguageDefinedMethod>(shape);
    return new ShapedMethod<COSMethodInfo>(shape);
}

/// Inputs and outputs of the type "any"; counts its runs and logs and allocates nothing, so
/// that a call of it allocates only what the calling road does.
class CountingMethod : public COSMethodInfo {
public:
    // Neither the name nor the counter is copied, so both must outlive the method.
    CountingMethod(const char* name, int inputCount, int outputCount, int& runs)
        : name_(name)
        , runs_(runs)
    {
        // The signature already exists here, since its default member initialiser runs before the
        // constructor body.
        for (int i = 0; i < inputCount; ++i)
            signature_->addInput(COSNameID("any"));
        for (int i = 0; i < outputCount; ++i)
            signature_->addOutput(COSNameID("any"));
    }
    ~CountingMethod() override { delete signature_; }
    const char* getName() const override { return name_; }
    COSMethodSignature* getMethodSignature() const override { return signature_; }
    void invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const override { ++runs_; }

private:
    const char* name_;
    int& runs_;
    COSMethodSignature* signature_ = COSMethodSignature::createMethodSignature();
};

struct ClassShape {
    std::vector<std::string> superclasses = {};
    std::vector<Shape> methods = {};
    bool abstract = false;
};

// The shapes are kept by class name because addMembers is a plain function and finds its data only
// through the name of the description it is given.
inline std::map<std::string, ClassShape>& shapes()
{
    static std::map<std::string, ClassShape> all;
    return all;
}

// New method objects are made on each run, so no two builds share one. A name that was never
// stored yields an empty shape, hence a class without members.
inline void addMembers(COSGenericClass* description, COSClass* cls, const COSClient*)
{
    const ClassShape& shape = shapes()[description->getName()];
    for (const std::string& name : shape.superclasses)
        cls->addSuperclass(COSNameID(name.c_str()), false, 0, true);
    for (const Shape& method : shape.methods)
        cls->addMethod(makeMethod(method));
}

/// Defines the package-less class and builds it.
inline COSClassI* defineClass(const char* name, ClassShape shape)
{
    // The shape must be stored before the class is built, because addMembers reads it then. The
    // parameter is moved from here, which is why the abstract flag below is read from the map.
    shapes()[name] = std::move(shape);
    COSGenericClass* description = COSGenericClass::createNewGenericClass(COSString(name), &addMembers);
    description->setAbstract(shapes()[name].abstract);
    COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
    cls->checkClass(true);
    return cls;
}

/// The first double of a numeric array.
inline double valueOf(const vqArray_tag* array)
{
    // Does not check the type: the array must hold doubles and have at least one element.
    return *static_cast<const double*>(vqGetData(array));
}

/// A data type with an ("any", type) conversion that takes doubles only.
class DoubleConversion : public COSTypeConversion {
public:
    COSValue to(COSValue value) const override { return COSValue(vqsim::dbl(value.asDouble())); }
    COSValue from(COSValue value) const override
    {
        // A null or an array of another class, such as text, raises test:notDouble. The error
        // leaves the function, so valueOf is reached only with a double array.
        const auto* array = pointerValue<const vqArray_tag*>(value);
        if (!array || array->classID() != vqDoubleClass)
            vqErrMsgIdAndTxt("test:notDouble", "not a double");
        return COSValue::fromDouble(valueOf(array));
    }
};

// The type is kept for its count of destroyed values, the conversion so that a fixture can
// unregister and delete it.
struct ConvertedType {
    sim::TestDataType* type;
    DoubleConversion* conversion;
};

/// Registers the type under the name, with its conversion from "any".
inline ConvertedType registerConvertedType(const char* name)
{
    auto* type = new sim::TestDataType(name);
    COSTypeRepository::addGlobalType(type);
    auto* conversion = new DoubleConversion;
    COSTypeRepository::addConversion(COSNameID("any"), COSNameID(name), conversion);
    return { type, conversion };
}

class MethodCallTestBase : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Without this, runs logged by an earlier test would count in the next one.
        calls().clear();
    }
};

} // namespace calltest
