// A package definition that chooses among the functions of a name itself: what it is asked
// and what becomes of its choice.
#include "tests/classes/MethodCallSupport.h"

#include <tesk/COSMethodSelector.h>
#include <tesk/COSPackage.h>

#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"

namespace calltest {
namespace {

/// Picks the candidate whose tag it is told; records what it was asked.
class TagSelector : public COSMethodSelector {
public:
    std::string pick;
    int asked = 0;
    int outputCount = -1;
    int inputCount = -1;
    std::vector<const vqArray_tag*> inputs;
    bool nullInputs = false;
    bool isStatic = false;
    std::vector<std::string> candidates;

    COSMethodInfo* selectMethod(
        COSIterator list, int outputs, int count, const vqArray_tag** arrays, bool staticCall) override
    {
        ++asked;
        outputCount = outputs;
        inputCount = count;
        inputs.assign(arrays, arrays + (arrays ? count : 0));
        nullInputs = arrays == nullptr;
        isStatic = staticCall;
        candidates.clear();
        COSMethodInfo* chosen = nullptr;
        while (list.hasMoreElements()) {
            COSMethodInfo* method = cosiToMethod(list.nextElement());
            candidates.push_back(method->getName());
            if (shapeTag(method) == pick)
                chosen = method;
        }
        return chosen;
    }

    static std::map<const COSMethodInfo*, std::string>& tags()
    {
        static std::map<const COSMethodInfo*, std::string> all;
        return all;
    }
    static std::string shapeTag(const COSMethodInfo* method)
    {
        auto found = tags().find(method);
        return found == tags().end() ? std::string() : found->second;
    }
};

TagSelector& selector()
{
    static TagSelector* one = new TagSelector;
    return *one;
}

/// A package "chooser" whose function "pick" has two definitions: one input, or any number.
class ChoosingPackage : public COSPackageInfo {
public:
    const char* getName() override { return "chooser"; }
    COSMethodSelector* getMethodSelector() override { return &selector(); }
    void initializePackage(COSPackage* package) override
    {
        Shape one { "pick" };
        one.tag = "one";
        Shape many { "pick" };
        many.tag = "many";
        many.variableInputs = true;
        for (const Shape& shape : { one, many }) {
            COSMethodInfo* method = makeMethod(shape);
            TagSelector::tags()[method] = shape.tag;
            package->addFunction(method);
        }
    }
};

class MethodSelectorTest : public MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        COSPackage::addPackage(new ChoosingPackage);
    }
    static bool pick(std::vector<const vqArray_tag*> inputs)
    {
        vqArray_tag* output = nullptr;
        return omCallMethod(COSNameID("chooser"), COSNameID("pick"), COSGetPublicClient(), 1, &output,
            static_cast<int>(inputs.size()), inputs.data(), true);
    }
};

TEST_F(MethodSelectorTest, TheSelectorsChoiceRunsWhenItTakesTheArguments)
{
    const vqArray_tag* x = vqsim::dbl(1);
    selector().pick = "many";
    EXPECT_TRUE(pick({ x, x }));
    EXPECT_EQ(selector().asked, 1);
    EXPECT_EQ(selector().candidates, (std::vector<std::string> { "pick", "pick" }));
    EXPECT_EQ(selector().outputCount, 1);
    EXPECT_EQ(selector().inputCount, 2);
    EXPECT_EQ(selector().inputs, (std::vector<const vqArray_tag*> { x, x }));
    EXPECT_FALSE(selector().nullInputs);
    // The meta data of a package function is not made for a static call.
    EXPECT_FALSE(selector().isStatic);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].method, "many");

    // No inputs reach the selector as null.
    EXPECT_TRUE(pick({}));
    EXPECT_EQ(selector().inputCount, 0);
    EXPECT_TRUE(selector().nullInputs);
}

TEST_F(MethodSelectorTest, AChoiceThatRefusesTheArgumentsOrNoChoiceCallsNothing)
{
    const vqArray_tag* x = vqsim::dbl(1);
    for (const char* choice : { "one", "none" }) {
        selector().pick = choice;
        EXPECT_FALSE(pick({ x, x })) << choice;
    }
    EXPECT_TRUE(calls().empty());
    selector().pick = "one";
    EXPECT_TRUE(pick({ x }));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].method, "one");
}

TEST_F(MethodSelectorTest, TheChoiceRunsAsThePublicCallerAfterACallByNameThatRanAsAClass)
{
    // Calls by name share their meta data: the class a method of a class ran as must not be the
    // identity of the next call, whose selector chooses without naming one.
    COSClassI* cls = defineClass("SelectorNeighbour", { {}, { Shape { "m" } } });
    const vqArray_tag* x = vqsim::dbl(1);
    vqArray_tag* output = nullptr;
    EXPECT_TRUE(omCallMethod(
        COSNameID("SelectorNeighbour"), COSNameID("m"), COSGetPublicClient(), 1, &output, 1, &x, false));
    selector().pick = "one";
    EXPECT_TRUE(pick({ x }));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].top, cls->getClient());
    EXPECT_EQ(calls()[1].top, COSGetPublicClient());
}

/// A package "keptchooser" whose first definition has no selector; the second brings one.
template <bool kSelects>
class KeptChooserPackage : public COSPackageInfo {
public:
    const char* getName() override { return "keptchooser"; }
    COSMethodSelector* getMethodSelector() override { return kSelects ? &selector() : nullptr; }
    void initializePackage(COSPackage*) override { }
};

TEST_F(MethodSelectorTest, ASelectorThatComesAfterAResolvedCallChoosesTheNextOne)
{
    COSPackage::addPackage(new KeptChooserPackage<false>);
    Shape one { "pick" };
    one.tag = "one";
    Shape many { "pick" };
    many.tag = "many";
    many.variableInputs = true;
    ClassShape shape { {}, { one, many } };
    shapes()["keptchooser.Picked"] = shape;
    shapes()["Picked"] = shape;
    COSGenericClass::createNewGenericClass(COSString("keptchooser.Picked"), &addMembers);
    for (COSIterator members
         = COSClassI::igetClass(COSNameID("keptchooser.Picked"), true)->getAllMethods(false);
         members.hasMoreElements();) {
        COSMethodInfo* method = cosiToMethod(members.nextElement());
        if (method && std::string(method->getName()) == "pick")
            TagSelector::tags()[method] = method->getMethodSignature()->isVariableInputs() ? "many" : "one";
    }
    ResolvedMethod handle
        = omResolveMethod(COSGetPublicClient(), COSNameID("keptchooser.Picked"), COSNameID("pick"), false);
    const vqArray_tag* x = vqsim::dbl(1);
    vqArray_tag* output = nullptr;
    handle.call(1, &output, 1, &x);
    handle.call(1, &output, 1, &x);

    COSPackageI::igetPackage(COSNameID("keptchooser"))->addInfo(new KeptChooserPackage<true>);
    selector().pick = "many";
    const int asked = selector().asked;
    handle.call(1, &output, 1, &x);
    EXPECT_EQ(selector().asked, asked + 1);
    std::vector<std::string> ran;
    for (const Call& c : calls())
        ran.push_back(c.method);
    EXPECT_EQ(ran, (std::vector<std::string> { "one", "one", "many" }));
}

} // namespace
} // namespace calltest
