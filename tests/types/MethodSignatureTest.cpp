// Method signatures: default names, counts, indexing past the end, enumerations and equality.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <vq/vq.h>

#include "tests/classes/NameTexts.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using SignaturePtr = std::unique_ptr<COSMethodSignature>;

SignaturePtr makeSignature()
{
    return SignaturePtr(COSMethodSignature::createMethodSignature());
}

template <typename T>
std::vector<T> drain(Enumeration<T> elements)
{
    std::vector<T> all;
    while (elements.hasMoreElements())
        all.push_back(elements.nextElement());
    return all;
}

using test::texts;

TEST(MethodSignatureTest, NewSignatureIsEmptyAndEqualToAnotherNewOne)
{
    SignaturePtr a = makeSignature();
    SignaturePtr b = makeSignature();
    EXPECT_EQ(a->getNumberOfInputs(), 0);
    EXPECT_EQ(a->getNumberOfOutputs(), 0);
    EXPECT_EQ(a->getNumberOfOptionalInputs(), 0);
    EXPECT_EQ(a->getNumberOfRequiredInputs(), 0);
    EXPECT_FALSE(a->isVariableInputs());
    EXPECT_FALSE(a->isVariableOutputs());
    EXPECT_FALSE(a->getInputTypes().hasMoreElements());
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_TRUE(a->isEqual(a.get()));
    EXPECT_FALSE(a->isEqual(nullptr));
}

TEST(MethodSignatureTest, TypeOnlyArgumentsAreNumberedPerList)
{
    SignaturePtr s = makeSignature();
    const COSNameID any("any");
    s->addInput(any);
    s->addOutput(any);
    s->addInput(any, COSString("obj"));
    s->addInput(any);
    s->addOutput(any);
    // An explicit name counts towards the numbering of later default names.
    EXPECT_EQ(texts(s->getInputNames()), (std::vector<std::string> { "rhs0", "obj", "rhs2" }));
    EXPECT_EQ(texts(s->getOutputNames()), (std::vector<std::string> { "lhs0", "lhs1" }));
}

// Guards against a required-input count below zero or above the inputs there are.
TEST(MethodSignatureTest, OptionalCountOutsideTheInputsIsRefused)
{
    SignaturePtr s = makeSignature();
    s->addInput(COSNameID("double"));
    s->addInput(COSNameID("string"));
    s->setNumberOfOptionalInputs(2);
    const std::string id = component_DOVRIK::catalog_class::key_OptionalInputCount().getName();
    testsupport::expectError<vq::ArrayException>(id,
        "The number of optional inputs, -1, must be from 0 to the number of inputs, 2.",
        [&] { s->setNumberOfOptionalInputs(-1); });
    testsupport::expectError<vq::ArrayException>(id,
        "The number of optional inputs, 3, must be from 0 to the number of inputs, 2.",
        [&] { s->setNumberOfOptionalInputs(3); });
    EXPECT_EQ(s->getNumberOfOptionalInputs(), 2);
    EXPECT_EQ(s->getNumberOfRequiredInputs(), 0);
}

TEST(MethodSignatureTest, OptionalAndVariableInputs)
{
    SignaturePtr s = makeSignature();
    const COSNameID first("double");
    const COSNameID second("string");
    s->addInput(first);
    s->addInput(second);
    s->setNumberOfOptionalInputs(1);
    EXPECT_EQ(s->getNumberOfRequiredInputs(), 1);
    EXPECT_EQ(s->getNumberOfOptionalInputs(), 1);

    // Without the flag an index past the end names no type.
    EXPECT_TRUE(s->getInputType(2).isEmpty());
    s->setVariableInputs();
    EXPECT_TRUE(s->isVariableInputs());
    EXPECT_EQ(s->getInputType(0), first);
    EXPECT_EQ(s->getInputType(1), second);
    EXPECT_EQ(s->getInputType(5), second);
    EXPECT_TRUE(s->getInputType(-1).isEmpty());
    EXPECT_EQ(drain(s->getInputTypes()), (std::vector<COSNameID> { first, second }));

    // Outputs follow their own flag; with no outputs every index is empty.
    s->setVariableOutputs();
    EXPECT_TRUE(s->getOutputType(0).isEmpty());
    s->addOutput(first);
    EXPECT_EQ(s->getOutputType(3), first);
}

struct EqualityCase {
    const char* what;
    std::vector<const char*> inputsA;
    std::vector<const char*> inputsB;
    bool variableOutputsA;
    bool variableOutputsB;
    bool variableInputsB;
    int optionalB;
    bool equal;
};

TEST(MethodSignatureTest, EqualityIgnoresNamesAndOptionalCount)
{
    const EqualityCase cases[] = {
        { "same types", { "double", "string" }, { "double", "string" }, false, false, false, 0, true },
        { "optional count differs", { "double", "string" }, { "double", "string" }, false, false, false, 1,
            true },
        { "order differs", { "double", "string" }, { "string", "double" }, false, false, false, 0, false },
        { "one more input", { "double" }, { "double", "string" }, false, false, false, 0, false },
        { "variable outputs on one side", { "double" }, { "double" }, true, false, false, 0, false },
        { "variable outputs on both", { "double" }, { "double" }, true, true, false, 0, true },
        { "variable inputs on one side", { "double" }, { "double" }, false, false, true, 0, false },
    };
    for (const EqualityCase& c : cases) {
        SignaturePtr a = makeSignature();
        SignaturePtr b = makeSignature();
        for (const char* type : c.inputsA)
            a->addInput(COSNameID(type), COSString("a"));
        for (const char* type : c.inputsB)
            b->addInput(COSNameID(type));
        a->addOutput(COSNameID("logical"), COSString("result"));
        b->addOutput(COSNameID("logical"));
        if (c.variableOutputsA)
            a->setVariableOutputs();
        if (c.variableOutputsB)
            b->setVariableOutputs();
        if (c.variableInputsB)
            b->setVariableInputs();
        b->setNumberOfOptionalInputs(c.optionalB);
        EXPECT_EQ(a->isEqual(b.get()), c.equal) << c.what;
        EXPECT_EQ(b->isEqual(*a), c.equal) << c.what << " (reversed)";
    }
}

TEST(MethodSignatureTest, OutputTypesDecideEqualityToo)
{
    SignaturePtr a = makeSignature();
    SignaturePtr b = makeSignature();
    a->addOutput(COSNameID("double"));
    b->addOutput(COSNameID("single"));
    EXPECT_FALSE(a->isEqual(b.get()));
}

} // namespace
} // namespace tesk
