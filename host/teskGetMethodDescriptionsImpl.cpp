#include "host/teskGetMethodDescriptionsImpl.h"

#include <cstring>
#include <string>

#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/SchemaClassIDs.h"
#include "vq/vqContext.h"

namespace tesk {
namespace {

constexpr std::size_t kColumns = 6;

/// The method's description when the listing shows it.
COSMethodInfo* listedMethod(COSInterface* member, bool staticOrSealedOnly)
{
    COSMethodInfo* method = cosiToMethod(member);
    if (!method || !method->getMethodSignature() || !method->isVisible())
        return nullptr;
    if (staticOrSealedOnly && !method->isStatic() && !method->isSealed())
        return nullptr;
    return method;
}

/// An untyped argument ("any", or no type at all) shows its name alone.
void appendType(std::string& text, const COSNameID& type, bool typesShown)
{
    const char* name = type.getText();
    if (!typesShown || !name || !*name || std::strcmp(name, "any") == 0)
        return;
    text += name;
    text += ' ';
}

void appendName(std::string& text, const COSString& name)
{
    if (const char* characters = name.getText())
        text += characters;
}

std::string outputsText(const COSMethodSignature& signature, bool typesShown)
{
    if (signature.isVariableOutputs())
        return "varargout";
    const int n = signature.getNumberOfOutputs();
    std::string text;
    Enumeration<COSString> names = signature.getOutputNames();
    Enumeration<COSNameID> types = signature.getOutputTypes();
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            text += ", ";
        appendType(text, types.nextElement(), typesShown);
        appendName(text, names.nextElement());
    }
    if (n >= 2 && !text.empty())
        return "[" + text + "]";
    return text;
}

std::string inputsText(const COSMethodSignature& signature, bool typesShown)
{
    const int m = signature.getNumberOfInputs();
    if (m < 1)
        return std::string();
    std::string text = "(";
    Enumeration<COSString> names = signature.getInputNames();
    Enumeration<COSNameID> types = signature.getInputTypes();
    for (int i = 0; i < m; ++i) {
        appendType(text, types.nextElement(), typesShown);
        appendName(text, names.nextElement());
        text += i + 1 < m ? ", " : ")";
    }
    return text;
}

std::string qualifiedName(COSInterface* member, const char* methodName)
{
    const COSClassI* defining = cosiClassOfMember(member);
    const char* className = defining ? defining->getClassID().getText() : nullptr;
    return std::string(className ? className : "") + "." + (methodName ? methodName : "");
}

void setText(
    vqArray_tag* cells, std::size_t rows, std::size_t row, std::size_t column, const std::string& text)
{
    vqSetCell(cells, row + column * rows, vqCreateString(text.c_str()));
}

} // namespace

vqArray_tag* teskGetMethodDescriptionsImpl(const vqArray_tag* array, bool staticOrSealedOnly)
{
    const COSNameID classID = omGetClassNameIDFromArray(array);
    if (classID.isEmpty())
        return nullptr;
    COSClassI::igetClass(classID, true);
    ClassUpdater updater(classID);
    COSClassI* cls = updater.getUpdatedClass();
    updater.warnIfNotUpdated();
    if (!cls)
        return nullptr;
    omInitClass(cls, true);
    const bool typesShown = omGetMDefinedClassInfo(cls) == nullptr;

    vq::TemporaryScope temporaries;
    std::size_t rows = 0;
    for (COSIterator methods = cls->getAllMethods(true); methods.hasMoreElements();)
        if (listedMethod(methods.nextElement(), staticOrSealedOnly))
            ++rows;

    vqArray_tag* cells = vqCreateCellMatrix(rows, kColumns);
    std::size_t row = 0;
    for (COSIterator methods = cls->getAllMethods(true); methods.hasMoreElements() && row < rows;) {
        const COSInterfacePtr member = methods.nextElement();
        COSMethodInfo* method = listedMethod(member, staticOrSealedOnly);
        if (!method)
            continue;
        const COSMethodSignature& signature = *method->getMethodSignature();
        const char* name = method->getName();
        setText(cells, rows, row, 0, method->isStatic() ? "Static" : "");
        setText(cells, rows, row, 1, outputsText(signature, typesShown));
        setText(cells, rows, row, 2, name ? name : "");
        setText(cells, rows, row, 3, qualifiedName(member, name));
        setText(cells, rows, row, 4, inputsText(signature, typesShown));
        ++row;
    }
    temporaries.leave(cells);
    return cells;
}

} // namespace tesk
