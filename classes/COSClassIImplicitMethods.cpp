// The class object's steps that give a class its implicit methods: newarray and empty, the
// default methods a class does not define itself, and the concatenations of scalar classes.
#include <cstring>
#include <memory>

#include <resource/BaseMsgID.h>
#include <tesk/COSVisitor.h>
#include <tesk/InheritedMethodInfo.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/DisplayHooks.h"
#include "classes/ImplicitMethods.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

const char* textOf(const char* name)
{
    return name ? name : "";
}

struct StandardStaticsSearch {
    bool* newarrayNeeded;
    bool* emptyNeeded;
};

/// The 14 names of the default methods, in the order of their flags.
constexpr const char* kDefaultMethodNames[] = {
    "transpose",
    "ctranspose",
    "permute",
    "reshape",
    "disp",
    "display",
    "fieldnames",
    "fields",
    "_colonobj",
    "char",
    "eq",
    "ne",
    "colon",
    "sort",
};
constexpr std::size_t kDefaultMethodCount = sizeof(kDefaultMethodNames) / sizeof(kDefaultMethodNames[0]);
constexpr std::size_t kSortIndex = 13;

/// Clears the flag of each default name that a real definition takes.
class DefaultMethodSearch : public COSVisitor<COSMethodInfo*> {
public:
    explicit DefaultMethodSearch(bool enumeration)
        : enumeration_(enumeration)
    {
        for (bool& flag : needed)
            flag = true;
    }

    void visit(COSMethodInfo* method) override
    {
        if (!method)
            return;
        const char* name = textOf(method->getName());
        for (std::size_t i = 0; i < kDefaultMethodCount; ++i) {
            if (std::strcmp(name, kDefaultMethodNames[i]) != 0)
                continue;
            if (method->isInheritedKind())
                continue;
            if (enumeration_ && dynamic_cast<NotForEnumeration*>(method))
                continue;
            needed[i] = false;
        }
    }

    bool needed[kDefaultMethodCount];

private:
    bool enumeration_;
};

constexpr const char* kCatMethodNames[] = { "cat", "horzcat", "vertcat" };

/// Sets the flag of each concatenation name that something other than the
/// implicit method defines.
class CatMethodSearch : public COSVisitor<COSMethodInfo*> {
public:
    void visit(COSMethodInfo* method) override
    {
        if (!method || dynamic_cast<ScalarCatMethodMI*>(method))
            return;
        const char* name = textOf(method->getName());
        for (std::size_t i = 0; i < 3; ++i) {
            if (std::strcmp(name, kCatMethodNames[i]) == 0)
                defined[i] = true;
        }
    }

    bool defined[3] = { false, false, false };
};

/// Hands a new description to the class, which owns it from the call on.
void addImplicit(COSClassI& cls, std::unique_ptr<COSMethodInfo> method)
{
    cls.addMethod(method.release());
}

} // namespace

void COSClassI::checkForStandardStatics(COSInterface* member, void* data, bool ownMember)
{
    COSMethodInfo* method = cosiToMethod(member);
    if (!method)
        return;
    auto* search = static_cast<StandardStaticsSearch*>(data);
    const char* name = textOf(method->getName());
    bool replaces = ownMember || !dynamic_cast<StandardStaticMethod*>(method);
    if (!replaces)
        return;
    if (std::strcmp(name, "newarray") == 0)
        *search->newarrayNeeded = false;
    else if (std::strcmp(name, "empty") == 0)
        *search->emptyNeeded = false;
}

void COSClassI::addStandardStaticMethods()
{
    newarrayNeeded_ = true;
    emptyNeeded_ = true;
    StandardStaticsSearch search { &newarrayNeeded_, &emptyNeeded_ };
    toEachMemberRecursive(&COSClassI::methodList_, &COSClassI::checkForStandardStatics, &search);
    if (newarrayNeeded_)
        addImplicit(*this, std::make_unique<NewArrayMI>(this));
    if (emptyNeeded_)
        addImplicit(*this, std::unique_ptr<COSMethodInfo>(ArrayEmptyMI::createEmptyMethod(this)));
}

void COSClassI::addStandardInheritedMethods()
{
    const bool enumeration = isEnumeration();
    DefaultMethodSearch search(enumeration);
    applyToAllMethods(&search);

    // Display makes the descriptions; char, eq and ne only enumerations get.
    const std::size_t last = enumeration ? 11 : 8;
    for (std::size_t i = 0; i <= last; ++i) {
        if (search.needed[i])
            addImplicit(*this, createDefaultMethod(this, kDefaultMethodNames[i]));
    }
    if (enumeration && search.needed[12])
        addImplicit(*this, std::make_unique<EnumerationColonMI>(this));
    if (isHandleClass() && search.needed[kSortIndex])
        addImplicit(*this, createDefaultMethod(this, kDefaultMethodNames[kSortIndex]));
}

void COSClassI::addMethodsToScalarClass()
{
    if (arrayNature_ == 0)
        return;
    CatMethodSearch search;
    applyToAllMethods(&search);
    for (std::size_t i = 0; i < 3; ++i) {
        if (search.defined[i])
            vqErrMsgId(keys::key_MethodNotAllowed(textOf(classID_.getText()), kCatMethodNames[i]));
        addImplicit(*this, std::make_unique<ScalarCatMethodMI>(this, kCatMethodNames[i]));
    }
}

} // namespace tesk
