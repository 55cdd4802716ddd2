#include <gtest/gtest.h>

#include <tesk/COSMsgException.h>

#include <ut/ut.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/support/ExpectError.h"

namespace catalog = component_DOVRIK::catalog_class;

namespace probe {
// A text type of another library: throwError must find its conversion where it is instantiated.
struct Label {
    const char* text;
};
std::string msgText(const Label& label)
{
    return label.text ? std::string("<") + label.text + ">" : "";
}
} // namespace probe

namespace {

using tesk::COSMsgException;

template <class E, class Fn>
E catchAs(Fn fn)
{
    try {
        fn();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "expected " << typeid(E).name();
    return E();
}

TEST(ThrowError, FillsTheKeyInArgumentOrderWithNullAsEmpty)
{
    struct Case {
        const char* prop;
        const char* cls;
        const char* message;
    };
    const Case cases[] = {
        { "Balance", "Account", "Setting the 'Balance' property of the 'Account' class is not allowed." },
        { nullptr, "Account", "Setting the '' property of the 'Account' class is not allowed." },
        { "Balance", nullptr, "Setting the 'Balance' property of the '' class is not allowed." },
    };
    for (const Case& c : cases) {
        const auto e = catchAs<tesk::SetDeniedMsgException>(
            [&] { tesk::throwError<tesk::SetDeniedMsgException>(c.prop, c.cls); });
        EXPECT_STREQ(e.getID(), "DOVRIK:class:SetProhibited");
        EXPECT_STREQ(e.getMessage(), c.message);
    }
}

TEST(ThrowError, ArgumentKindsBecomeTexts)
{
    char mutableText[] = "Owner";
    const std::string owner = "Owner";
    const std::string_view view = owner;
    const std::string expected = "Getting the 'Owner' property of the '<Bank>' class is not allowed.";
    for (int kind = 0; kind < 3; ++kind) {
        const auto e = catchAs<tesk::GetDeniedMsgException>([&] {
            if (kind == 0)
                tesk::throwError<tesk::GetDeniedMsgException>(mutableText, probe::Label { "Bank" });
            else if (kind == 1)
                tesk::throwError<tesk::GetDeniedMsgException>(owner, probe::Label { "Bank" });
            else
                tesk::throwError<tesk::GetDeniedMsgException>(view, probe::Label { "Bank" });
        });
        EXPECT_EQ(e.getMessage(), expected) << kind;
    }
    // Integers arrive as their decimal text.
    const auto index = catchAs<tesk::InvalidIndexMsgException>(
        [] { tesk::throwError<tesk::InvalidIndexMsgException>(std::size_t { 4 }); });
    EXPECT_STREQ(index.getMessage(), "Invalid index for property value.  Valid index values are 0 to 4.");
}

TEST(ThrowError, SurplusArgumentsAreUnusedAndMissingOnesEmpty)
{
    const auto surplus = catchAs<tesk::InvalidHandleMsgException>(
        [] { tesk::throwError<tesk::InvalidHandleMsgException>("ignored", "too"); });
    EXPECT_STREQ(surplus.getMessage(), "Invalid or deleted object.");
    const auto missing = catchAs<tesk::SetDeniedMsgException>(
        [] { tesk::throwError<tesk::SetDeniedMsgException>("Balance"); });
    EXPECT_STREQ(missing.getMessage(), "Setting the 'Balance' property of the '' class is not allowed.");
}

TEST(ThrowError, ErrorsAreUserErrorsAndStandardExceptions)
{
    const std::string expectedId = catalog::key_DuplicateMethod().getName();
    testsupport::expectError<tesk::DuplicateMethodMsgException>(expectedId,
        "The method 'run' is defined more than once in class 'Job'.",
        [] { tesk::throwError<tesk::DuplicateMethodMsgException>("run", "Job"); });
    EXPECT_THROW(tesk::throwError<tesk::DuplicateMethodMsgException>("run", "Job"), std::exception);
    EXPECT_THROW(tesk::throwError<tesk::GetFunctionAbstractPropMsgException>("P", "C"),
        tesk::AbstractPropertyException);
}

// Every error class raises with the identifier of its own key and is caught as itself.
TEST(ThrowError, EveryErrorClassCarriesItsKey)
{
    std::vector<std::string> seen;
#define TESK_CHECK_ERROR(Name, Base, KeyName)                                                                \
    {                                                                                                        \
        const auto e = catchAs<tesk::Name>([] { tesk::throwError<tesk::Name>("a", "b", "c"); });             \
        EXPECT_STREQ(e.getID(), catalog::key_##KeyName().getName()) << #Name;                                \
        EXPECT_FALSE(std::string(e.getMessage()).empty()) << #Name;                                          \
        EXPECT_TRUE((std::is_base_of_v<tesk::Base, tesk::Name>)) << #Name;                                   \
        seen.push_back(e.getID());                                                                           \
    }
    TESK_MSG_EXCEPTIONS(TESK_CHECK_ERROR)
#undef TESK_CHECK_ERROR
    const auto oom
        = catchAs<tesk::COSOutOfMemoryException>([] { tesk::throwError<tesk::COSOutOfMemoryException>(); });
    EXPECT_STREQ(oom.getID(), catalog::key_OutOfMemory().getName());
    // Two classes sharing an identifier would be indistinguishable to the user.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(MsgException, CloneAndRethrowGiveAPlainMsgException)
{
    const char* const id = "DOVRIK:class:SetProhibited";
    const char* const message = "Setting the 'Balance' property of the 'Account' class is not allowed.";
    const auto original = tesk::makeError<tesk::SetDeniedMsgException>("Balance", "Account");
    std::unique_ptr<COSMsgException> copy(original.clone());
    EXPECT_EQ(typeid(*copy), typeid(COSMsgException));
    EXPECT_STREQ(copy->getID(), id);
    EXPECT_STREQ(copy->getMessage(), message);
    try {
        original.rethrow();
        FAIL();
    } catch (const tesk::SetDeniedMsgException&) {
        FAIL() << "a re-raised error keeps only message and identifier";
    } catch (const COSMsgException& e) {
        EXPECT_EQ(typeid(e), typeid(COSMsgException));
        EXPECT_STREQ(e.getID(), id);
        EXPECT_STREQ(e.getMessage(), message);
    }
}

TEST(MsgException, OutOfMemoryKeepsItsClassThroughCloneAndRethrow)
{
    const tesk::COSOutOfMemoryException original;
    std::unique_ptr<COSMsgException> copy(original.clone());
    EXPECT_EQ(typeid(*copy), typeid(tesk::COSOutOfMemoryException));
    EXPECT_STREQ(copy->getID(), "DOVRIK:class:OutOfMemory");
    EXPECT_STREQ(copy->getMessage(), "Out of memory.  Type 'help memory' for your options.");
    EXPECT_THROW(original.rethrow(), tesk::COSOutOfMemoryException);
}

TEST(MsgException, WhatIsTheStandardTextNotTheMessage)
{
    const auto e = tesk::makeError<tesk::InvalidHandleMsgException>();
    EXPECT_STREQ(e.what(), std::exception().what());
    EXPECT_STRNE(e.what(), e.getMessage());
    const std::exception& asStd = e;
    EXPECT_STREQ(asStd.what(), std::exception().what());
}

TEST(MsgException, CopiesAndAssignmentKeepMessageAndIdentifier)
{
    const auto original = tesk::makeError<tesk::RequireNDimsMsgException>(std::int64_t { 3 });
    const COSMsgException copied(original);
    COSMsgException filled;
    EXPECT_STREQ(filled.getID(), "");
    EXPECT_STREQ(filled.getMessage(), "");
    filled = original;
    for (const COSMsgException* e : std::initializer_list<const COSMsgException*> { &copied, &filled }) {
        EXPECT_EQ(e->GetID(), "DOVRIK:class:RequireNDims");
        EXPECT_STREQ(e->getMessage(), "Value must have 3 dimensions.");
        EXPECT_EQ(e->GetUnicodeMessageTxt(), u"Value must have 3 dimensions.");
    }
}

TEST(NumberedMessage, FormatsTheRowAndKeepsTheCallersIdentifier)
{
    const COSMsgException e("Bank:denied", 0x330004ul, "Balance", "Account");
    EXPECT_STREQ(e.getID(), "Bank:denied");
    EXPECT_STREQ(e.getMessage(), "Setting the 'Balance' property of the 'Account' class is not allowed.");
    // Registration is repeated on every use; a number argument fills %d.
    const COSMsgException dims("Bank:dims", 0x330009ul, 3);
    EXPECT_STREQ(dims.getMessage(), "Parameter must have 3 dimensions.");
}

TEST(NumberedMessage, UnknownNumberGivesATextNotACrash)
{
    const COSMsgException e("Bank:unknown", 0x330118ul);
    EXPECT_STREQ(e.getID(), "Bank:unknown");
    EXPECT_NE(std::string(e.getMessage()).find("0x330118"), std::string::npos);
    const COSMsgException nullId(nullptr, 0x33001dul);
    EXPECT_STREQ(nullId.getID(), "");
    EXPECT_STREQ(nullId.getMessage(), "Invalid or deleted object.");
}

TEST(NumberedMessage, TellingRowsHaveTheirTexts)
{
    const ut_message_table& table = tesk::getNumberedMessageTable();
    const struct {
        unsigned row;
        const char* text;
    } rows[] = {
        { 1, "Ambiguous %s property: '%s'." },
        { 4, "Setting the '%s' property of the '%s' class is not allowed." },
        { 9, "Parameter must have %d dimensions." },
        { 29, "Invalid or deleted object." },
        { 77, "Out of memory.  Type 'help memory' for your options." },
        { 78,
            "The length of the vector of values being added to the pool does not match the pool "
            "configuration." },
        { 79, "Invalid index for property value.  Valid index values are 0 to %s." },
        { 181, "Columns %d through %d" },
        { 192, "Properties:" },
    };
    for (const auto& r : rows)
        EXPECT_STREQ(table.texts[r.row - 1], r.text) << r.row;
    // A nested message goes last, after a line break.
    for (unsigned row : { 45u, 46u, 48u }) {
        const std::string text = table.texts[row - 1];
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 3), "\n%s") << row;
    }
}

// Only %s, %d and %% may appear: the rows are formatted with caller-supplied arguments.
TEST(NumberedMessage, EveryRowUsesOnlyTextAndNumberPlaceholders)
{
    const ut_message_table& table = tesk::getNumberedMessageTable();
    for (std::uint32_t i = 0; i < table.count; ++i) {
        ASSERT_NE(table.texts[i], nullptr);
        EXPECT_NE(table.texts[i][0], '\0') << i + 1;
        for (const char* p = std::strchr(table.texts[i], '%'); p; p = std::strchr(p + 2, '%')) {
            EXPECT_TRUE(p[1] == 's' || p[1] == 'd' || p[1] == '%')
                << "row " << i + 1 << ": " << table.texts[i];
            if (!p[1])
                break;
        }
    }
}

TEST(NumberedMessage, TableRecordListsAllRowsInOrder)
{
    static const char* const kIdentifiers[] = {
        "ERR_TESK_AMBIGUOUS_PROPERTY_NAME_EXCEPTION",
        "ERR_TESK_INVALID_PROPERTY_NAME_EXCEPTION",
        "ERR_TESK_INVALID_ENUM_VALUE_EXCEPTION",
        "ERR_TESK_SET_ACCESS_DENIED",
        "ERR_TESK_GET_ACCESS_DENIED",
        "ERR_TESK_REQUIRE_SCALAR",
        "ERR_TESK_REQUIRE_VECTOR",
        "ERR_TESK_REQUIRE_MATRIX",
        "ERR_TESK_REQUIRE_NDIMS",
        "ERR_TESK_REQUIRE_NUMERIC",
        "ERR_TESK_REQUIRE_REAL",
        "ERR_TESK_REQUIRE_NUMBER",
        "ERR_TESK_REQUIRE_LOGICAL",
        "ERR_TESK_REQUIRE_CHAR",
        "ERR_TESK_REQUIRE_STRING",
        "ERR_TESK_REQUIRE_CELL_STRINGS",
        "ERR_TESK_REQUIRE_CLASS",
        "ERR_TESK_INVALID_CLASS",
        "ERR_TESK_INVALID_SUPERCLASS",
        "ERR_TESK_REPEATED_SUPERCLASS",
        "ERR_TESK_REQUIRE_SUPERCLASS",
        "ERR_TESK_INCONSISTENT_SUPERCLASS",
        "ERR_TESK_NOT_HANDLE_COMPATIBLE_SUBCLASSES_HANDLE",
        "ERR_TESK_HANDLE_COMPATIBLE_WITH_NON_HC_SUPERCLASS",
        "ERR_TESK_ENUM_NOT_COPYABLE",
        "ERR_TESK_INCONSISTENT_SUPERCLASS_CONNECTIVITY",
        "ERR_TESK_RECURSIVE_SUPERCLASS",
        "ERR_TESK_INFERIORTO_SUPERIORTO_SELF",
        "ERR_TESK_INVALID_HANDLE",
        "ERR_TESK_INVALID_TYPE",
        "ERR_TESK_MISSING_TYPE",
        "ERR_TESK_MUST_RETURN_OBJECT",
        "ERR_TESK_METHOD_RESTRICTED",
        "ERR_TESK_INVALID_STATIC_METHOD",
        "ERR_TESK_INVALID_STATIC_PROPERTY",
        "ERR_TESK_INVALID_PROP_SET",
        "ERR_TESK_INVALID_PROP_GET",
        "ERR_TESK_DUPLICATE_PROP",
        "ERR_TESK_DUPLICATE_CI_PROP",
        "ERR_TESK_DUPLICATE_METHOD",
        "ERR_TESK_DUPLICATE_EVENT",
        "ERR_TESK_DUPLICATE_ENUM",
        "ERR_TESK_NAME_SAME_AS_CLASS",
        "ERR_TESK_RECURSIVE_DEF",
        "ERR_TESK_ILLEGAL_INITIAL_VALUE",
        "ERR_TESK_DESTRUCTOR_ERROR",
        "ERR_TESK_BAD_ATTRIBUTE",
        "ERR_TESK_BAD_ATTRIBUTE_VALUE",
        "ERR_TESK_PROP_TYPE_MISMATCH",
        "ERR_TESK_DELETE_STATIC",
        "ERR_TESK_DELETE_ABSTRACT",
        "ERR_TESK_DELETE_SEALED",
        "ERR_TESK_ABSTRACT_CLASS",
        "ERR_TESK_SEALED_CLASS",
        "ERR_TESK_REQUIRE_CELL_HANDLES",
        "WARN_TESK_REQUIRE_CELL_HANDLES_PROP",
        "WARN_TESK_REQUIRE_CELL_HANDLES_SOURCE",
        "ERR_TESK_REQUIRE_CELL_HANDLE_TYPE",
        "WARN_TESK_LISTENER_NON_MEMBER_PROP",
        "WARN_TESK_LISTENER_NON_DYN_MEMBER_PROP",
        "WARN_TESK_INVALID_PROPNAME_PROPLISTENER",
        "ERR_TESK_LISTENER_DYNPROP_NONSCALAR_OBJ",
        "ERR_TESK_SET_FUNCTION_RETURN_WRONG_CLASS",
        "ERR_TESK_SET_FUNCTION_RETURN_NONE",
        "ERR_TESK_NO_MATCHING_SUPERCONSTRUCTOR",
        "ERR_TESK_METHOD_OVERRIDE_ACCESS",
        "ERR_TESK_METHOD_OVERRIDE_SEALED",
        "ERR_TESK_METHOD_AMBIGUOUS",
        "ERR_TESK_INVALID_EVENT",
        "ERR_TESK_NOTIFY_RESTRICTED",
        "ERR_TESK_LISTEN_RESTRICTED",
        "WARN_TESK_NON_SETOBSERVABLE_PROP",
        "WARN_TESK_NON_GETOBSERVABLE_PROP",
        "ERR_TESK_NO_META_DATA",
        "ERR_TESK_TYPE_REDEFINED",
        "ERR_TESK_CLASS_NOT_ON_PATH",
        "ERR_TESK_OUT_OF_MEMORY",
        "ERR_TESK_POOL_SIZE_MISMATCH",
        "ERR_TESK_POOL_INVALID_INDEX",
        "ERR_TESK_EDIT_DESTROYED_OBJECT",
        "ERR_TESK_PARSE_ERROR",
        "ERR_TESK_INVALID_BASE_CLASS_CALL",
        "ERR_TESK_DIFFERENT_BASE_CLASS_METHOD",
        "ERR_TESK_INVALID_BASE_CLASS_METHOD",
        "ERR_TESK_INVALID_BASE_CLASS",
        "ERR_TESK_NO_CLASS",
        "ERR_TESK_EMPTY_MUST_BE_ZERO",
        "ERR_TESK_INFERIOR_SUPERIOR_CONTEXT",
        "ERR_TESK_UNKNOWN_CLASS",
        "ERR_TESK_INFERIOR_SUPERIOR_CHANGE",
        "ERR_TESK_INVALID_IMPORT_ARGUMENTS",
        "ERR_TESK_INVALID_OBJECT_TAG_REUSE",
        "ERR_TESK_INVALID_BASE_OBJECT",
        "ERR_TESK_FIELD_NAME_AS_PARENT",
        "ERR_TESK_PARENT_OBJECT_SIZE",
        "ERR_TESK_INVALID_CLASS_CONTEXT",
        "ERR_TESK_CLASS_MUST_BE_STRUCT",
        "ERR_TESK_INVALID_CLASS_NAME",
        "ERR_TESK_INVALID_PARENT_CHANGE",
        "ERR_TESK_INVALID_FIELD_CHANGE",
        "ERR_TESK_OBJECT_CHECKSUM",
        "ERR_TESK_UNDEFINED_FUNCTION",
        "ERR_TESK_UNDEFINED_FUNCTION_CLASS_NAME",
        "ERR_TESK_TOO_MANY_CTOR_OUTPUTS",
        "ERR_TESK_NONSCALAR_DEFAULT_OBJECT",
        "ERR_TESK_NO_MATCHING_CONSTRUCTOR",
        "ERR_TESK_WARNING_CLEAR_CLASSES",
        "ERR_TESK_SPARSE_NOT_SUBCLASS",
        "ERR_TESK_ABSTRACT_PROP_SET",
        "ERR_TESK_ABSTRACT_PROP_GET",
        "ERR_TESK_ABSTRACT_PROP_INITIAL_VALUE",
        "ERR_TESK_ABSTRACT_PROP_INCONSISTENT_ACCESS",
        "ERR_TESK_CONFLICTING_SUPER_CLASS_PROP",
        "ERR_TESK_PROPERTY_REDEFINED",
        "ERR_TESK_DEPENDENT_GET_ACCESS",
        "ERR_TESK_DEPENDENT_SET_ACCESS",
        "WARN_TESK_EMPTY_REDEFINED",
        "ERR_TESK_CAT_BUILTIN_CLASS_WITH_PROPERTY",
        "ERR_TESK_SUBSREF_BUILTIN_CLASS_WITH_PROPERTY",
        "ERR_TESK_CAT_DIFFERENT_CLASSES",
        "WARN_TESK_FINDOBJ_NOREGEXP",
        "ERR_TESK_FINDOBJ_FUNCTION_RETURN_VALUE",
        "ERR_TESK_MISSING_OBJECT_IN_ARRAY",
        "ERR_TESK_INVALID_ARGUMENT_TYPE",
        "ERR_TESK_PROPERTY_NOT_FOUND",
        "ERR_TESK_SCALAR_OBJECT_REQUIRED",
        "WARN_TESK_CANNOT_UPDATE_CLASS",
        "ERR_TESK_SET_GET_WITH_ATTRIBUTES",
        "WARN_TESK_STRUCT_USE",
        "ERR_TESK_ABSTRACT_WITH_BODY",
        "ERR_TESK_ABSTRACT_CONSTRUCTOR",
        "ERR_TESK_NON_HANDLE_CLASS_WITH_EVENTS",
        "ERR_TESK_DEPENDENT_NO_GET_METHOD",
        "ERR_TESK_DEPENDENT_NO_SET_METHOD",
        "ERR_TESK_UNDEFINED_METHOD",
        "ERR_TESK_DUPLICATE_NAME_PROP_METH",
        "ERR_TESK_DUPLICATE_NAME_PROP_EVENT",
        "ERR_TESK_DUPLICATE_NAME_PROP_ENUM",
        "ERR_TESK_DUPLICATE_NAME_METH_EVENT",
        "ERR_TESK_DUPLICATE_NAME_METH_ENUM",
        "ERR_TESK_DUPLICATE_NAME_EVENT_ENUM",
        "ERR_TESK_EMPTY_DYNPROP_NAME",
        "ERR_TESK_ATTEMPT_TO_SHADOW_BUILTIN_CLASS",
        "ERR_TESK_INVALID_ENUM",
        "ERR_TESK_SUBCLASS_OF_ENUM",
        "ERR_TESK_PROPS_IN_ENUM",
        "ERR_TESK_WRONG_FUNCTION_HANDLE_INVOCATION_FORMAT",
        "ERR_TESK_INVALID_FUNCTION_HANDLE",
        "ERR_TESK_MUST_BE_SCALAR",
        "WARN_TESK_STATIC_PROP_ATTRIBUTE_DEPRECATED",
        "WARN_TESK_VISIBLE_PROP_ATTRIBUTE_DEPRECATED",
        "WARN_TESK_VISIBLE_METHOD_ATTRIBUTE_DEPRECATED",
        "WARN_TESK_SEALED_PROP_ATTRIBUTE_DEPRECATED",
        "WARN_TESK_CLASS_CHANGED",
        "ERR_TESK_INVALID_META_CLASS",
        "ERR_TESK_UNDEFINED_META_CLASS",
        "ERR_TESK_MULTIPLE_CUSTOM_META_CLASS",
        "ERR_TESK_ABSTRACT_PRIVATE_PROP",
        "WARN_TESK_CONSTANT_DEPENDENT_PROP",
        "ERR_TESK_NO_ENUMERATION_IN_ENUMERABLE",
        "ERR_TESK_INVALID_DOVRIK_EXPRESSION",
        "ERR_TESK_ACCESS_CANNOT_BE_IMMUTABLE",
        "ERR_TESK_GET_ACCESS_CANNOT_BE_IMMUTABLE",
        "ERR_TESK_SET_ACCESS_NOT_IMMUTABLE_IN_ENUM",
        "ERR_TESK_OUTSIDE_ENUM",
        "ERR_TESK_CONSTRUCT_IN_ARG_ENUM",
        "ERR_TESK_ENUM_CONVERSION",
        "ERR_TESK_NO_DEFAULT_PERMITTED",
        "ERR_TESK_NO_DEFAULT_DEFINED",
        "WARN_TESK_CANNOT_UPDATE_CLASS_EDITED",
        "WARN_TESK_CANNOT_UPDATE_CLASS_MISSING",
        "WARN_TESK_CANNOT_UPDATE_CLASS_NEW",
        "ERR_TESK_RECURSIVE_ENUM_DEF",
        "WARN_TESK_INEXACT_PROPNAME",
        "ERR_TESK_UNDEFINED_PACKAGE_FOR_ENUM_TYPE",
        "ERR_TESK_UNDEFINED_PACKAGE_REMOVING_ENUM_TYPE",
        "WARN_TESK_CLASS_MUST_BE_SCALAR",
        "ERR_TESK_DISPLAY_INVALID_CLASS",
        "DISPLAY_EMPTY_ENUMERATION_LABEL",
        "DISPLAY_ONE_COLUMN_ENUMERATION_HEADER",
        "DISPLAY_TWO_COLUMN_ENUMERATION_HEADER",
        "DISPLAY_DELETED_HANDLE",
        "DISPLAY_EMPTY_OBJECT",
        "DISPLAY_OBJECT_WITH_NO_PROPS",
        "DISPLAY_BUILTIN_DATA_LABEL",
        "DISPLAY_EMPTY_ARRAY_WITH_NO_PROPS",
        "DISPLAY_ARRAY_WITH_NO_PROPS",
        "DISPLAY_HETEROGENEOUS_LABEL",
        "DISPLAY_HET_ARRAY_WITH_NO_PROPS",
        "DISPLAY_EMPTY_ARRAY_WITH_PROPERTIES",
        "DISPLAY_PACKAGE_LABEL",
        "DISPLAY_PROPERTIES_LABEL",
        "DISPLAY_METHODS_TEXT",
        "DISPLAY_EVENTS_TEXT",
        "DISPLAY_SUPERCLASSES_TEXT",
        "PROPERTIES_FUNCTION_LABEL",
        "PROPERTIES_FUNCTION_NO_PROPS_LABEL",
        "EVENTS_FUNCTION_LABEL",
        "EVENTS_FUNCTION_NO_EVENTS_LABEL",
        "SUPERCLASSES_FUNCTION_LABEL",
        "SUPERCLASSES_FUNCTION_NO_SUPERS_LABEL",
        "METHODS_FUNCTION_LABEL",
        "METHODS_FUNCTION_NO_METHODS_LABEL",
        "STATIC_METHODS_LABEL",
        "SEALED_METHODS_FUNCTION_LABEL",
        "SEALED_METHODS_FUNCTION_NO_METHODS_LABEL",
        "METHODS_FUNCTION_NO_METHODS_SPECIAL_CASE_LABEL",
        "ENUMERATIONS_FUNCTION_LABEL",
        "ENUMERATIONS_FUNCTION_NO_ENUMS_LABEL",
        "SET_FUNCTION_NO_SETTABLE_PROPS_LABEL",
        "GET_FUNCTION_NO_GETTABLE_PROPS_LABEL",
        "ERR_TESK_NON_SCALAR_DEFAULT",
        "ERR_TESK_HETARRAY_AMBIGUOUS",
        "ERR_TESK_HETARRAY_UNSEALED_WITH_VARNAME",
        "ERR_TESK_HETARRAY_UNSEALED_NO_VARNAME",
        "ERR_TESK_HETARRAY_INVALID_ARRAY",
        "ERR_TESK_HETARRAY_FINDOBJ_INVALID_ARRAY",
        "ERR_TESK_HETARRAY_MULTIPLE_HETEROGENEOUS_SUPERCLASSES",
        "ERR_TESK_HETARRAY_NO_CONVERSION_DEFINED",
        "ERR_TESK_HETARRAY_BAD_CONVERSION",
        "ERR_TESK_HETARRAY_NO_GETDEFAULT",
        "ERR_TESK_HETARRAY_INVALID_DEFAULT",
        "ERR_TESK_HETARRAY_METHOD_NOT_ALLOWED",
        "ERR_TESK_HETARRAY_INHERITED_METHOD_NOT_ALLOWED",
        "ERR_TESK_HETARRAY_METHOD_MUST_BE_STATIC",
        "ERR_TESK_HETARRAY_GET_DEFAULT_BAD_IMPL",
        "ERR_TESK_HETARRAY_METHOD_MUST_BE_PROTECTED",
        "ERR_TESK_GET_REQUIRE_SCALAR",
        "ERR_TESK_GET_HOMOGENEOUS_CLASS",
        "ERR_TESK_SETGET_PROPERTY_NOT_FOUND",
        "ERR_TESK_SET_UNKNOWN_PROP_MUST_RETURN_CELL",
        "ERR_TESK_GET_UNKNOWN_PROP_MUST_RETURN_VALUE",
        "ERR_TESK_FINDOBJ_INVALID_OPTION",
        "ERR_TESK_FINDOBJ_PARAMETER_VALUE_CELL_MISMATCH",
        "ERR_TESK_FINDOBJ_BAD_PARAMETER_VALUE_PAIRS",
        "ERR_TESK_FINDOBJ_OPERATOR_PRECEDENCE",
        "ERR_TESK_FINDOBJ_CLASS_NEEDED",
        "ERR_TESK_FINDOBJ_INVALID_CLASS",
        "ERR_TESK_FINDOBJ_PROPERTY_REQUIRED",
        "ERR_TESK_FINDOBJ_METHOD_REQUIRED",
        "ERR_TESK_FINDOBJ_EVENT_REQUIRED",
        "ERR_TESK_FINDOBJ_VALUE_CELL_DIMENSIONS",
        "ERR_TESK_FINDOBJ_VALUE_CELL_VALUE",
        "ERR_TESK_FINDOBJ_INVALID_ARGUMENT_PARAMETER_VALUE_PAIRS",
        "ERR_TESK_FINDOBJ_EMPTY_PARAM_CELL",
        "ERR_TESK_FINDOBJ_OPERATOR_DEPTH_MUST_BE_NUMBER",
        "ERR_TESK_FINDOBJ_FUNCTION_HANDLE",
        "ERR_TESK_FINDOBJ_INCOMPLETE_PVPAIR",
        "ERR_TESK_FINDOBJ_SYNTAX_ERROR",
        "ERR_TESK_INVALID_RETURN_VALUE",
        "ERR_TESK_ENUM_MUST_BE_SCALAR",
        "ERR_TESK_ENUM_VALUE_CHANGED",
        "ERR_TESK_ENUM_NOT_LOADABLE_AS_ENUM",
        "ERR_TESK_ENUM_NAME_MISSING",
        "ERR_TESK_ENUM_VALUE_MISSING",
        "ERR_TESK_ENUM_VALUE_BAD",
        "WARN_TESK_SAVE_ERROR",
        "WARN_TESK_LOAD_CLASS_ERROR",
        "WARN_TESK_LOAD_CLASS_NOT_FOUND",
        "WARN_TESK_LOAD_ERROR_NO_CTOR",
        "WARN_TESK_LOAD_INCONSISTENT_CLASS",
        "WARN_TESK_LOAD_ZUV_INCONSISTENT",
        "ERR_TESK_RECURSIVE_CUSTOM_SAVE",
        "WARN_TESK_LOAD_HETARRAY_GET_DEFAULT_OBJECT",
        "WARN_TESK_LOAD_HETARRAY_INVALID",
        "WARN_TESK_LOAD_HETARRAY_DEFAULT_INVALID",
        "WARN_TESK_CANNOT_REGISTER_TREE_CLASSES",
        "WARN_TESK_CANNOT_UNREGISTER_TREE_CLASSES",
        "ERR_TESK_TREENODE_OBJECT_ALREADY_PARENTED",
        "ERR_TESK_TREENODE_CYCLIC_TREE",
        "ERR_TESK_TREENODE_DUPLICATE_OBJECTS_ADDCHILDREN",
        "ERR_TESK_TREENODE_DUPLICATE_OBJECTS_INSERT",
        "ERR_TESK_TREENODE_REQUIRE_PARENTED_OBJECT",
        "ERR_TESK_TREENODE_INVALID_FIRSTLASTARG_ADDCHILDREN",
        "ERR_TESK_TREENODE_INVALID_HETEROGENEOUS_TREE",
        "ERR_TESK_FAILED_UNSHARE_PRIVATE_DATA",
        "ERR_TESK_DISPLAY_COLON_ENUM",
        "ERR_TESK_SCALAR_OUTPUT_REQUIRED",
        "ERR_TESK_WRONG_RETURN_CLASS",
    };
    const ut_message_table& table = tesk::getNumberedMessageTable();
    ASSERT_EQ(table.count, std::size(kIdentifiers));
    EXPECT_EQ(table.count, 279u);
    EXPECT_EQ(table.facility, 0x33u);
    for (std::uint32_t i = 0; i < table.count; ++i) {
        EXPECT_EQ(table.numbers[i], 0x330001u + i);
        EXPECT_STREQ(table.identifiers[i], kIdentifiers[i]) << "row " << i + 1;
    }
    ASSERT_NE(table.last, nullptr);
    EXPECT_STREQ(table.last, "");
}

TEST(OutOfMemoryCheck, ReturnsForMemoryAndRaisesForNull)
{
    int block = 0;
    EXPECT_NO_THROW(tesk::OutOfMemoryCheck(&block));
    const auto e = catchAs<tesk::COSOutOfMemoryException>([] { tesk::OutOfMemoryCheck(nullptr); });
    EXPECT_STREQ(e.getID(), catalog::key_OutOfMemory().getName());
    EXPECT_STREQ(e.getMessage(), "Out of memory.  Type 'help memory' for your options.");
}

TEST(ENoElements, IsAnInternalErrorThatKeepsItsClass)
{
    const tesk::ENoElements original;
    EXPECT_FALSE((std::is_base_of_v<fl::except::IUserException, tesk::ENoElements>));
    EXPECT_TRUE((std::is_base_of_v<fl::except::IInternalException, tesk::ENoElements>));
    std::unique_ptr<fl::except::IException> copy(original.clone());
    EXPECT_EQ(typeid(*copy), typeid(tesk::ENoElements));
    EXPECT_THROW(original.rethrow(), tesk::ENoElements);
    EXPECT_STREQ(original.what(), std::exception().what());
}

TEST(I18nText, WritesTheCatalogueTextOfAKeyWithItsArguments)
{
    const DOVRIK::ClassText::DISPLAY_TWO_COLUMN_ENUMERATION_HEADER key(
        std::int64_t { 3 }, std::int64_t { 7 });
    EXPECT_EQ(tesk::getI18nTextID(key), "Columns 3 through 7");
    utsim::OutputCapture capture;
    tesk::writeI18nTextID(key);
    // A '%' in a text must print as itself, not as a format.
    tesk::writeI18nTextID(catalog::key_InvalidEnumValue("100%d"));
    EXPECT_EQ(capture.text(), "Columns 3 through 7'100%d' is not a valid value.");
}

} // namespace
