// ClassOpMI: the relational operators of meta.class, which compare classes by inheritance.
#pragma once

#include "meta/ClassMethodMI.h"

namespace tesk {

class COSClassI;

/// Compares two meta.class arrays element by element, a scalar against every element of the
/// other; an element without a class compares false. A missing operand counts as empty.
class ClassOpMI : public ClassMethodMI {
public:
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool doesMethodOverrideAllSignatures() const override { return true; }

    virtual bool op(COSClassI* left, COSClassI* right) const = 0;

protected:
    void addArguments(COSMethodSignature& signature) const override;
};

/// eq: the same class.
class ClassEqMI final : public ClassOpMI {
public:
    const char* getName() const override { return "eq"; }
    bool op(COSClassI* left, COSClassI* right) const override;
};

/// ne: different classes.
class ClassNeMI final : public ClassOpMI {
public:
    const char* getName() const override { return "ne"; }
    bool op(COSClassI* left, COSClassI* right) const override;
};

/// lt: the left class is a proper subclass of the right one.
class ClassLtMI final : public ClassOpMI {
public:
    const char* getName() const override { return "lt"; }
    bool op(COSClassI* left, COSClassI* right) const override;
};

/// gt: the right class is a proper subclass of the left one.
class ClassGtMI final : public ClassOpMI {
public:
    const char* getName() const override { return "gt"; }
    bool op(COSClassI* left, COSClassI* right) const override;
};

/// le: the left class is the right one or derives from it.
class ClassLeMI final : public ClassOpMI {
public:
    const char* getName() const override { return "le"; }
    bool op(COSClassI* left, COSClassI* right) const override;
};

/// ge: the right class is the left one or derives from it.
class ClassGeMI final : public ClassOpMI {
public:
    const char* getName() const override { return "ge"; }
    bool op(COSClassI* left, COSClassI* right) const override;
};

} // namespace tesk
