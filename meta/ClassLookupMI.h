// ClassFromNameMI and ClassGetAllClassesMI: the static methods through which the language finds
// classes.
#pragma once

#include "meta/ClassMethodMI.h"

namespace tesk {

/// fromName: the meta.class array of the class of that name, loaded and built if need be; an
/// empty meta.class array for a name of no class of this system.
class ClassFromNameMI final : public ClassMethodMI {
public:
    const char* getName() const override { return "fromName"; }
    bool isStatic() const override { return true; }
    /// The name is input 0, as text; without it no class is found.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

protected:
    void addArguments(COSMethodSignature& signature) const override;
};

/// getAllClasses: an n-by-1 cell holding a 1-by-1 array of each loaded class's meta object, in
/// the order of the class table's walk.
class ClassGetAllClassesMI final : public ClassMethodMI {
public:
    const char* getName() const override { return "getAllClasses"; }
    bool isStatic() const override { return true; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

protected:
    void addArguments(COSMethodSignature& signature) const override;
};

} // namespace tesk
