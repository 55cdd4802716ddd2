// The mixin's own getDefaultScalarElement: an object of the caller's hierarchy root, built
// without inputs, and the errors for a caller that names no hierarchy or an abstract root.
#include "tests/builtin/HeterogeneousHierarchy.h"

#include <resource/BaseMsgID.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodList.h>

#include "foundation/SchemaClassIDs.h"
#include "platform/sim/vqsim.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace hettest;
using testsupport::expectError;

namespace keys = component_DOVRIK::catalog_class;

// The fixture keeps the default options, under which R has no getDefaultScalarElement of its own,
// so it is the mixin's version that has to find and build the root.
class HeterogeneousDefaultElementTest : public HeterogeneousHierarchyTest {
protected:
    /// The mixin's description of the method, called here as the calling road would.
    static vqArray_tag* invoke(const COSClient* client)
    {
        COSIterator definitions = named("dovrik.mixin.Heterogeneous")
                                      ->getMethod(COSNameID("getDefaultScalarElement"))
                                      ->getMethods();
        const COSMethodInfo* method = cosiToMethod(definitions.nextElement());
        int outputCount = 1;
        COSValue outputs[1];
        // The client is the only thing that tells the method which hierarchy is meant; there are
        // no inputs to read it from.
        method->invoke(client, outputCount, outputs, 0, nullptr);
        EXPECT_EQ(outputCount, 1);
        // The array passes to the caller of this helper, which has to destroy it.
        return pointerValue<vqArray_tag*>(outputs[0]);
    }
};

TEST_F(HeterogeneousDefaultElementTest, TheCallersRootIsBuiltWhateverClassOfTheHierarchyCalls)
{
    // B lies two levels below R, by way of A, and still gets an R and not an object of its own
    // class.
    for (const char* caller : { "R", "A", "B", "C" }) {
        SCOPED_TRACE(caller);
        vqArray_tag* made = invoke(named(caller)->getClient());
        EXPECT_EQ(elementClasses(made), std::vector<std::string> { "R" });
        EXPECT_EQ(recordedClass(made), "R");
        vqDestroyArray(made);
    }
}

TEST_F(HeterogeneousDefaultElementTest, ACallerOfNoHierarchyOrAnAbstractRootIsAnArrayError)
{
    const long before = vqsim::liveArrays();
    // A standard client names no class: there is no hierarchy to read.
    const struct {
        const char* what;
        // Null is a valid entry and must end in the same error as a client of no hierarchy.
        const COSClient* client;
    } strangers[] = {
        { "public", COSGetPublicClient() },
        { "system", COSGetSystemClient() },
        { "a class outside every hierarchy", named("P")->getClient() },
        { "the mixin itself", named("dovrik.mixin.Heterogeneous")->getClient() },
        { "no client", nullptr },
    };
    for (const auto& c : strangers) {
        SCOPED_TRACE(c.what);
        expectError<vq::ArrayException>(keys::key_InvalidHeterogeneousArray().getName(),
            "The array is not a valid heterogeneous array: the class of its first element belongs to "
            "no heterogeneous hierarchy.",
            [&] { invoke(c.client); });
    }

    // Done after the loop, because from here on the root can no longer be built.
    dynamic_cast<COSGenericClass*>(named("R")->getInfo())->setAbstract(true);
    // The message names the calling class B and the root R separately, so calling as B shows that
    // the two are not mixed up.
    expectError<vq::ArrayException>(keys::key_MissingGetDefaultScalarElement().getName(),
        "Class 'B' has no default object for heterogeneous arrays: its root class 'R' is abstract and "
        "defines no getDefaultScalarElement method.",
        [&] { invoke(named("B")->getClient()); });
    // Covers the failed calls of both parts, as the count was taken before the first.
    EXPECT_EQ(vqsim::liveArrays(), before);
}

} // namespace
