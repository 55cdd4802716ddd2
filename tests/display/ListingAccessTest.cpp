// Which properties and events the class listings show to a client, and the collectors behind them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"
#include "display/ClassNamePropertiesVisitor.h"
#include "display/EventVisitor.h"
#include "display/ListingAccess.h"
#include "display/PropertiesVisitor.h"
#include "tests/classes/PropertyTestSupport.h"

namespace tesk {
namespace {

// The defaults describe a public, visible, concrete property, so an entry spells out its fields up
// to the last one that differs. { "H", kPublicAccess, false } is thus a public but hidden
// property.
struct Prop {
    const char* name;
    MemberAccess get = kPublicAccess;
    bool visible = true;
    bool grandfathered = false;
    bool abstract = false;
};

struct Event {
    const char* name;
    MemberAccess listen = kPublicAccess;
    bool visible = true;
};

struct Shape {
    std::vector<Prop> properties;
    std::vector<Event> events = {};
    const char* superclass = nullptr;
};

// Carries the shapes from defineClass to addMembers, which is handed the class but no shape. The
// map outlives each test; SetUp overwrites the entries it needs.
std::map<std::string, Shape>& shapes()
{
    static std::map<std::string, Shape> all;
    return all;
}

void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    // operator[] gives a class without a stored shape an empty one, so it would get no members and
    // no superclass. References into a std::map stay valid while other classes add their entries.
    const Shape& shape = shapes()[cls->getClassID().getText()];
    if (shape.superclass)
        cls->addSuperclass(COSNameID(shape.superclass), false, 0, true);
    // Members are added in the order of the shape, and the tests on listings compare names in that
    // same order.
    for (const Prop& p : shape.properties) {
        COSGenericProp* property
            = COSGenericProp::createNewGenericProp(COSString(p.name), COSNameID("w"), COSNameID());
        property->setMemberGetAccess(p.get);
        property->setVisible(p.visible);
        property->setGrandfathered(p.grandfathered);
        property->setAbstract(p.abstract);
        cls->addProperty(property);
    }
    for (const Event& e : shape.events) {
        COSGenericEvent* event = COSGenericEvent::createNewGenericEvent(COSString(e.name), COSNameID());
        event->setListenAccess(e.listen);
        event->setVisible(e.visible);
        cls->addEvent(event);
    }
}

// Builds the chain Below, Low, Mid, Top, lowest class first, anew for each test. Classes are
// defined from Top downwards, so that a superclass is already there when the class naming it is
// checked.
class ListingAccessTest : public proptest::PropertyTestBase {
protected:
    void SetUp() override
    {
        PropertyTestBase::SetUp();
        // Top declares X abstract and protected, so its code may read a subclass's X; Mid does not.
        defineClass("Top", { { { "X", kProtectedAccess, true, false, true }, { "Open" } } });
        defineClass("Mid", { { { "M" } }, {}, "Top" });
        // Each property of Low but P differs from the defaults in one respect, so a refusal can be
        // put down to that one: H hidden, G grandfathered, R and X protected, V private. X is the
        // concrete counterpart of Top's abstract X.
        defineClass("Low",
            { { { "P" }, { "H", kPublicAccess, false }, { "G", kPublicAccess, true, true },
                  { "R", kProtectedAccess }, { "V", kPrivateAccess }, { "X", kProtectedAccess } },
                { { "Seen" }, { "Unseen", kPublicAccess, false }, { "Own", kPrivateAccess } }, "Mid" });
        defineClass("Below", { { { "B" } }, {}, "Low" });
    }

    static COSClassI* defineClass(const char* name, Shape shape)
    {
        // Must come before the class is created and checked, since addMembers finds the shape by
        // the class's name when it runs.
        shapes()[name] = std::move(shape);
        COSGenericClass::createNewGenericClass(COSString(name), &addMembers);
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        cls->checkClass(true);
        return cls;
    }

    static COSInterfacePtr property(const char* cls, const char* name)
    {
        return COSClassI::igetClass(COSNameID(cls), false)->getProperty(COSNameID(name));
    }

    // The visitor is given the client and class at construction, gathers properties during the
    // walk and is asked for them afterwards. Any visitor with this constructor and getProperties
    // fits.
    template <class Visitor>
    static std::vector<std::string> propertiesListed(const char* cls, const COSClient* client)
    {
        Visitor visitor(client, COSNameID(cls));
        COSClassI::igetClass(COSNameID(cls), false)->applyToAllProperties(&visitor);
        std::vector<std::string> names;
        for (COSPropInfo* p : visitor.getProperties())
            names.emplace_back(p->getName());
        return names;
    }
};

struct GettableCase {
    const char* what;
    const char* clientClass; // nullptr: the public client; "*": the system client
    const char* property;
    bool listing;
    bool expected;
};

TEST_F(ListingAccessTest, PropIsGettableDecidesForTheClientAndTheListing)
{
    // The two rows for H with "*" differ in the listing flag alone: true refuses, false allows.
    // Being hidden or grandfathered therefore counts in a listing, while the access rows are
    // decided by who the client is.
    const GettableCase cases[] = {
        { "public, anyone", nullptr, "P", true, true },
        { "hidden, listed, even for the library", "*", "H", true, false },
        { "hidden, read by the library outside a listing", "*", "H", false, true },
        { "hidden, read outside a listing by the public", nullptr, "H", false, true },
        { "grandfathered, listed, even for the library", "*", "G", true, false },
        { "grandfathered, outside a listing", nullptr, "G", false, true },
        { "protected, public caller", nullptr, "R", true, false },
        { "protected, the class's own code", "Low", "R", true, true },
        { "protected, a subclass's code", "Below", "R", true, true },
        { "protected, the library", "*", "R", true, true },
        { "private, a subclass's code", "Below", "V", true, false },
        { "protected, a superclass's code that declares it abstract and protected", "Top", "X", true, true },
        { "protected, a superclass's code that does not declare it", "Mid", "R", true, false },
        { "protected, a class outside the tree", "Other", "X", true, false },
    };
    // Clients of classes live for the test only: they hold names of this test's registry.
    std::map<std::string, COSClient> clients;
    auto clientFor = [&clients](const char* clientClass) -> const COSClient* {
        if (!clientClass)
            return COSGetPublicClient();
        if (std::string(clientClass) == "*")
            return COSGetSystemClient();
        // try_emplace makes a client at the first request for a class and finds it again later, as
        // for "Below", which occurs twice. Map nodes do not move, so the returned pointers stay
        // valid as clients are added.
        return &clients.try_emplace(clientClass, COSNameID(clientClass), false).first->second;
    };
    for (const GettableCase& c : cases)
        EXPECT_EQ(propIsGettable(
                      clientFor(c.clientClass), COSNameID("Low"), property("Low", c.property), c.listing),
            c.expected)
            << c.what;
}

TEST_F(ListingAccessTest, PropIsGettableRefusesWhatIsNoProperty)
{
    // The system client outside a listing is the most lenient combination in the table above, so
    // the refusal comes from the null property itself.
    EXPECT_FALSE(propIsGettable(COSGetSystemClient(), COSNameID("Low"), nullptr, false));
    // A class's meta object is no property description.
    EXPECT_FALSE(propIsGettable(COSGetSystemClient(), COSNameID("Low"),
        COSClassI::igetClassInterface(COSNameID("Low"), false), false));
    // A null client reads as the public client.
    EXPECT_TRUE(propIsGettable(nullptr, COSNameID("Low"), property("Low", "P"), true));
    // R tells a null client from the system client, which may read it; P alone could not, being
    // open to both.
    EXPECT_FALSE(propIsGettable(nullptr, COSNameID("Low"), property("Low", "R"), true));
}

TEST_F(ListingAccessTest, EventsNeedVisibilityAndListenAccess)
{
    EventVisitor forPublic(COSGetPublicClient(), COSNameID("Low"));
    COSClassI::igetClass(COSNameID("Low"), false)->applyToAllEvents(&forPublic);
    // An assertion that ends the test, because the next line indexes the first element.
    ASSERT_EQ(forPublic.getEvents().size(), 1u);
    EXPECT_STREQ(forPublic.getEvents()[0]->getName(), "Seen");

    const COSClient own(COSNameID("Low"), false);
    EventVisitor forOwnCode(&own, COSNameID("Low"));
    COSClassI::igetClass(COSNameID("Low"), false)->applyToAllEvents(&forOwnCode);
    std::vector<std::string> names;
    for (COSEventInfo* e : forOwnCode.getEvents())
        names.emplace_back(e->getName());
    // Unseen has public listen access but is hidden, so the class's own code misses it too. Own is
    // private, hence listed here and not for the public client.
    EXPECT_EQ(names, (std::vector<std::string> { "Seen", "Own" }));

    EXPECT_FALSE(eventIsAccessible(COSGetSystemClient(), COSNameID("Low"), nullptr));
}

TEST_F(ListingAccessTest, AValueListsReadableConcretePropertiesInWalkOrder)
{
    // The class's own first; Top's abstract X is left out; H, G and the protected ones are not read.
    EXPECT_EQ(propertiesListed<PropertiesVisitor>("Low", COSGetPublicClient()),
        (std::vector<std::string> { "P", "M", "Open" }));
    // The system client may read protected properties, so X is missing here for being abstract,
    // not for its access.
    EXPECT_EQ(propertiesListed<PropertiesVisitor>("Top", COSGetSystemClient()),
        (std::vector<std::string> { "Open" }));
}

TEST_F(ListingAccessTest, AClassNameListsAnAbstractPropertyOnlyWhereItIsDeclared)
{
    // Same class and client as in the PropertiesVisitor test, where X was left out; the choice of
    // visitor alone brings it in.
    EXPECT_EQ(propertiesListed<ClassNamePropertiesVisitor>("Top", COSGetSystemClient()),
        (std::vector<std::string> { "X", "Open" }));
    // Inherited through Mid, Top's abstract X is Top's, not Mid's.
    EXPECT_EQ(propertiesListed<ClassNamePropertiesVisitor>("Mid", COSGetSystemClient()),
        (std::vector<std::string> { "M", "Open" }));
}

} // namespace
} // namespace tesk
