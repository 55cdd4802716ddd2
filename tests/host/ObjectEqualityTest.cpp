// Equality of object arrays through the object-array interface's comparison slot: sizes, empty
// elements, class arrays, handle identity, dynamic properties, enumerations, NaN values, objects
// that refer to each other in cycles, and destroyed handles.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueClassMetaData.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/COSGenericPropI.h"
#include "host/OpaqueInterfaceCallbacks.h"
#include "host/omLookupPropertyMetaData.h"
#include "sim/vqsim.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

// The kind decides which flags TestProp sets on the property and what its getValue does before it
// delegates; stored sets no flag and touches no counter.
enum class Kind { stored, dependent, constant, unreadable, counted };

// The defaults let a bare { "v" } stand for a stored double scalar that can be set publicly. The
// name is a plain pointer, so it must outlive the class that is built from it; the tests pass
// literals.
struct Prop {
    const char* name;
    const char* type = "double scalar";
    Kind kind = Kind::stored;
    MemberAccess setAccess = kPublicAccess;
};

// The member order matters to the brace lists in the tests: { { ... }, true } is a handle class,
// and { { ... }, false, true } is an enumeration.
struct Shape {
    std::vector<Prop> properties;
    bool handle = false;
    bool enumeration = false;
};

// addMembers is a plain function pointer and can capture nothing, so the shapes reach it through
// this map, keyed by class name. The map outlives each test; a later define of the same name
// replaces the entry.
std::map<std::string, Shape>& shapes()
{
    static std::map<std::string, Shape> all;
    return all;
}

// Both counters are shared by all properties and tests, so a test sets the one it checks to zero
// just before the calls it measures.
int gReads = 0;
int gNeverComparedReads = 0;

/// A stored property that counts its reads, or raises on every read; the reads of a dependent
/// or constant one are counted apart, for no comparison reads them.
class TestProp : public COSGenericPropI {
public:
    explicit TestProp(const Prop& p)
        : COSGenericPropI(COSString(p.name), COSNameID(p.type), COSNameID())
        , kind_(p.kind)
    {
        setDependent(kind_ == Kind::dependent);
        setStatic(kind_ == Kind::constant);
        setMemberSetAccess(p.setAccess);
    }
    // The counter moves before the value is fetched, so an attempted read counts as well. For an
    // unreadable property the error leaves the function before the base class is asked.
    COSValue getValue(COSInterface* object) override
    {
        if (kind_ == Kind::counted)
            ++gReads;
        else if (kind_ == Kind::dependent || kind_ == Kind::constant)
            ++gNeverComparedReads;
        else if (kind_ == Kind::unreadable)
            vqErrMsgIdAndTxt("test:unreadable", "%s", "The value cannot be read.");
        return COSGenericPropI::getValue(object);
    }

private:
    Kind kind_;
};

// Runs while the class is being built and finds its shape by the class's own name. Properties are
// added in the order listed, which TheFirstDifferenceEndsTheComparison relies on. A name missing
// from the map would silently give a class without properties.
void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    for (const Prop& p : shapes()[cls->getClassID().getText()].properties)
        cls->addProperty(new TestProp(p));
}

class ObjectEqualityTest : public classtest::ClassTestBase {
protected:
    void TearDown() override
    {
        // The arrays hold objects of the test's classes, so they are destroyed before the base
        // fixture is torn down.
        for (vqArray_tag* array : arrays_)
            vqDestroyArray(array);
        ClassTestBase::TearDown();
    }

    static COSClassI* define(const char* name, Shape shape)
    {
        // Both flags are read before the shape is moved into the map, so nothing reads a
        // moved-from Shape. The map entry must exist before builtClassOf, since addMembers looks
        // it up.
        const bool handle = shape.handle;
        const bool enumeration = shape.enumeration;
        shapes()[name] = std::move(shape);
        COSGenericClass* description = COSGenericClass::createNewGenericClass(COSString(name), &addMembers);
        description->setHandleClass(handle);
        description->setEnumeration(enumeration);
        return classtest::builtClassOf(name);
    }

    // Scope 0 takes the array out of the temporaries, and the list makes the fixture its owner. An
    // array kept here must not be destroyed elsewhere or kept twice, or TearDown would destroy it
    // a second time.
    vqArray_tag* keep(vqArray_tag* array)
    {
        vqSetArrayScope(array, 0);
        arrays_.push_back(array);
        return array;
    }
    /// A 1-by-1 array of a new object of the class.
    vqArray_tag* fresh(COSClassI* cls) { return keep(omCreateTESKScalar(cls->createInstance())); }
    /// The same, its property v holding the value.
    vqArray_tag* made(COSClassI* cls, double v)
    {
        vqArray_tag* array = fresh(cls);
        set(array, "v", vqsim::dbl(v));
        return array;
    }
    /// An m-by-n array of the elements' objects (null leaves an element empty).
    vqArray_tag* shaped(std::size_t m, std::size_t n, std::vector<const vqArray_tag*> elements)
    {
        vqArray_tag* array = keep(omCreateTESKMatrix(m, n, COSNameID()));
        // Indexes are linear: for a 1-by-2 array of { h1, h2 }, index 0 gets the object of h1 and
        // index 1 that of h2. Only element 0 of each source is used, and the list must not be
        // longer than m times n.
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i])
                omSetArrayElement(array, i, omGetArrayElement(elements[i], 0));
        return array;
    }
    vqArray_tag* classArray(COSClassI* cls)
    {
        return keep(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(cls->getClassID())));
    }
    // Gives an array that describes the property itself, not one that holds its value.
    vqArray_tag* property(const vqArray_tag* array, const char* name)
    {
        return keep(omLookupPropertyMetaData(array, name));
    }
    /// Writes the property of element 0 as the caller would; the value goes afterwards.
    static void set(vqArray_tag* array, const char* name, vqArray_tag* value)
    {
        omSetPropertyByName(array, 0, name, value);
        // The value is consumed here, so callers pass a fresh array or a copy, never one that went
        // through keep.
        vqDestroyArray(value);
    }
    /// Whether the context's comparison registry holds an entry for the object of the array.
    static bool underComparison(const vqArray_tag* array)
    {
        COSContextI* context = COSContextI::igetThreadContext();
        COSInterface* object = omOpaqueArrayToCOSInterface(array);
        // Starting a comparison hands back the partner recorded before, or null if there was none.
        // Passing that partner to endComparison puts the entry back, so the probe leaves the
        // registry as it found it.
        COSInterface* partner = context->startComparison(object, object);
        context->endComparison(object, partner);
        return partner != nullptr;
    }

private:
    std::vector<vqArray_tag*> arrays_;
};

TEST_F(ObjectEqualityTest, ComparesSizesElementsAndPropertiesInBothModes)
{
    COSClassI* handle = define("EqHandle", { { { "v" }, { "p", "any" } }, true });
    // Its dependent and constant properties count their reads: they are never compared.
    COSClassI* value = define("EqValue",
        { { { "v" }, { "d", "double scalar", Kind::dependent }, { "k", "double scalar", Kind::constant } } });
    COSClassI* other = define("EqOther", { { { "v" } } });
    COSClassI* colour
        = define("EqColour", { { { "v", "double scalar", Kind::stored, kImmutableAccess } }, false, true });

    vqArray_tag* h1 = made(handle, 1);
    vqArray_tag* h2 = made(handle, 1);
    vqArray_tag* h3 = made(handle, 2);
    vqArray_tag* withDynamic = made(handle, 1);
    // The property is added to this one object and not to its class, so h2 still lacks it although
    // both have v equal to 1.
    omOpaqueArrayToCOSInterface(withDynamic)
        ->addDynamicProperty(new COSGenericDynamicPropI(COSString("extra"), COSNameID("any"), COSNameID()));
    vqArray_tag* v1 = made(value, 1);
    vqArray_tag* v2 = made(value, 1);
    // Has the same v as v1, so only the class can tell the two apart.
    vqArray_tag* o1 = made(other, 1);
    vqArray_tag* nan1 = made(value, std::nan(""));
    vqArray_tag* nan2 = made(value, std::nan(""));
    // Made with fresh and not made, because v has immutable set access here; both members keep the
    // same initial value, and only their identity differs.
    vqArray_tag* red = fresh(colour);
    vqArray_tag* green = fresh(colour);

    // a and b refer to each other, and so do c and d; e and f too, but f's value differs.
    vqArray_tag* a = made(handle, 1);
    vqArray_tag* b = made(handle, 2);
    vqArray_tag* c = made(handle, 1);
    vqArray_tag* d = made(handle, 2);
    vqArray_tag* e = made(handle, 1);
    vqArray_tag* f = made(handle, 3);
    // set destroys the value it is given, so each object is passed as a shared-data copy and the
    // kept array stays valid.
    for (auto [from, to] : { std::pair { a, b }, { b, a }, { c, d }, { d, c }, { e, f }, { f, e } })
        set(from, "p", vqCreateSharedDataCopy(to));

    // The two flags are the expected answers when the slot's last argument is false and when it is
    // true.
    struct Case {
        const char* name;
        const vqArray_tag* a;
        const vqArray_tag* b;
        bool ordinary;
        bool nanTolerant;
    };
    // Identity settles handles and enumeration members, but not value objects: one holding NaN
    // differs from itself in ordinary mode. Two empty elements behave like NaN, equal only in the
    // tolerant mode, while two arrays with no elements are equal in both.
    const Case cases[] = {
        { "two handles with equal values", h1, h2, true, true },
        { "the same handle", h1, h1, true, true },
        { "two handles with different values", h1, h3, false, false },
        { "a dynamic property on the first", withDynamic, h2, false, false },
        { "a dynamic property on the second", h2, withDynamic, false, false },
        { "two value objects with equal values", v1, v2, true, true },
        { "value objects of two classes", v1, o1, false, false },
        { "NaN values", nan1, nan2, false, true },
        { "the same value object holding NaN", nan1, nan1, false, true },
        { "1-by-2 against 2-by-1 of the same objects", shaped(1, 2, { h1, h2 }), shaped(2, 1, { h1, h2 }),
            false, false },
        { "1-by-2 arrays of equal objects", shaped(1, 2, { h1, v1 }), shaped(1, 2, { h2, v2 }), true, true },
        { "two empty elements", shaped(1, 1, { nullptr }), shaped(1, 1, { nullptr }), false, true },
        { "an empty element against an object", shaped(1, 1, { nullptr }), h1, false, false },
        { "no elements", shaped(0, 0, {}), shaped(0, 0, {}), true, true },
        { "an object array against a class array", h1, classArray(handle), false, false },
        { "a class array against an object array", classArray(handle), h1, false, false },
        { "class arrays of one class", classArray(handle), classArray(handle), true, true },
        { "class arrays of two classes", classArray(handle), classArray(value), false, false },
        { "meta data of one property", property(h1, "v"), property(h2, "v"), true, true },
        { "meta data of two properties", property(h1, "v"), property(h1, "p"), false, false },
        { "property meta data against a class array", property(h1, "v"), classArray(handle), false, false },
        { "a class array against property meta data", classArray(handle), property(h1, "v"), false, false },
        { "the same member of an enumeration", red, red, true, true },
        { "two members of an enumeration with equal values", red, green, false, false },
        { "two cycles shaped alike", a, c, true, true },
        { "two cycles whose second objects differ", a, e, false, false },
    };
    // Reset after the set-up, so that only reads made by the comparisons count.
    gNeverComparedReads = 0;
    for (const Case& t : cases) {
        EXPECT_EQ(omIsEqualCallback(t.a, t.b, false), t.ordinary) << t.name << ", ordinary";
        EXPECT_EQ(omIsEqualCallback(t.a, t.b, true), t.nanTolerant) << t.name << ", NaN-tolerant";
    }
    EXPECT_EQ(gNeverComparedReads, 0);
    // The unequal pair a and e matters here too: a comparison that stops early must still remove
    // its entries.
    for (const vqArray_tag* object : { a, b, c, d, e, f })
        EXPECT_FALSE(underComparison(object)) << "the registry is left as it was";
    // Objects that refer to each other would keep each other alive after their arrays are gone, so
    // each p is overwritten before TearDown.
    for (vqArray_tag* object : { a, b, c, d, e, f })
        set(object, "p", vqCreateDoubleMatrix(0, 0, vqReal));
}

TEST_F(ObjectEqualityTest, IsequalOfTheEnvironmentReachesTheSlot)
{
    COSClassI* value = define("EqValue", { { { "v" } } });
    vqArray_tag* pair[] = { made(value, 1), made(value, 1) };
    // Goes through the library's own comparison instead of calling the callback. The second call
    // differs only in the v of one object, so the changed answer must come from comparing
    // properties.
    EXPECT_TRUE(vqAreMatricesEqualNanOptional(pair[0], pair[1], true));
    set(pair[1], "v", vqsim::dbl(2));
    EXPECT_FALSE(vqAreMatricesEqualNanOptional(pair[0], pair[1], true));
}

TEST_F(ObjectEqualityTest, TheFirstDifferenceEndsTheComparison)
{
    // v has to stand before n: its values 1 and 2 differ, so the comparison stops before it
    // reaches the counted property.
    COSClassI* value = define("EqFirstDiffers", { { { "v" }, { "n", "double scalar", Kind::counted } } });
    vqArray_tag* first = made(value, 1);
    vqArray_tag* second = made(value, 2);
    gReads = 0;
    EXPECT_FALSE(omIsEqualCallback(first, second, true));
    EXPECT_EQ(gReads, 0) << "the property after the difference is not read";
}

TEST_F(ObjectEqualityTest, AnErrorReadingAValuePassesWithTheRegistryAndContextsRestored)
{
    COSClassI* handle = define("EqUnreadable", { { { "u", "double scalar", Kind::unreadable } }, true });
    // Two separate handles are needed, because comparing a handle with itself would be settled
    // without reading u.
    vqArray_tag* first = fresh(handle);
    vqArray_tag* second = fresh(handle);
    // Taken before the failing call, so that the depth afterwards shows whether the error left an
    // array list behind.
    const int depth = vqsim::arrayListDepth();
    testsupport::expectError<fl::except::IUserException>(
        "test:unreadable", "The value cannot be read.", [&] { omIsEqualCallback(first, second, false); });
    EXPECT_FALSE(underComparison(first));
    EXPECT_EQ(vqsim::arrayListDepth(), depth);
}

// Two different destroyed handles used to fall through to the property comparison, which read
// the values of destroyed objects.
TEST_F(ObjectEqualityTest, DestroyedHandlesAreEqualOnlyToThemselvesAndNothingIsRead)
{
    COSClassI* handle = define("EqCounted", { { { "n", "double scalar", Kind::counted } }, true });
    vqArray_tag* first = fresh(handle);
    vqArray_tag* second = fresh(handle);
    for (const vqArray_tag* array : { first, second })
        omOpaqueArrayToCOSInterface(array)->destroy(COSGetSystemClient());
    gReads = 0;
    for (bool nansEqual : { false, true }) {
        EXPECT_TRUE(omIsEqualCallback(first, first, nansEqual)) << nansEqual;
        EXPECT_FALSE(omIsEqualCallback(first, second, nansEqual)) << nansEqual;
        // Asks the property comparison directly as well, below the array slot, since it has to
        // give the same answer without reading when called on its own.
        EXPECT_FALSE(
            teskAreAllPropertiesEqual(omGetArrayElement(first, 0), omGetArrayElement(second, 0), nansEqual))
            << nansEqual;
    }
    EXPECT_EQ(gReads, 0);
}

} // namespace
} // namespace tesk
