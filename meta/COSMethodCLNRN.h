// COSMethodCLNRN, COSMethodWithAnsCLNRN: built-in methods that call a plain function with the
// built-in object of their first input.
#pragma once

#include <utility>

#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/MemberAccess.h>

#include "meta/COSMethodBase.h"

namespace tesk {

/// The function behind a built-in method: the built-in object (T, a
/// pointer), the number of outputs asked for, the output cells, and the
/// inputs after the object's.
template <class T>
using COSMethodFunction
    = void (*)(T object, int outputCount, COSValue* outputs, int inputCount, const COSValue* inputs);

/// Calls the function with the built-in object (T, a pointer) of the first
/// input, the number of outputs asked for, the output cells, and the inputs
/// after the first. The client is not used.
template <class T>
class COSMethodCLNRN : public COSMethodBase {
public:
    using Function = COSMethodFunction<T>;

    COSMethodCLNRN(COSNameID classID, COSNameID name, MemberAccess access, const char* description,
        int outputCount, const char* const* outputTypes, int inputCount, const char* const* inputTypes,
        Function function)
        : COSMethodBase(std::move(classID), std::move(name), access, description, outputCount, outputTypes,
            inputCount, inputTypes)
        , function_(function)
    {
    }

    void invoke(const COSClient*, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override
    {
        call(outputCount, outputs, inputCount, inputs, false);
    }

protected:
    /// With answers a call asking for no output asks for one; a refused
    /// first input leaves the count as it was.
    void call(int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs, bool answers) const
    {
        T object = static_cast<T>(requireObject(inputCount, inputs));
        if (answers && outputCount == 0)
            outputCount = 1;
        function_(object, outputCount, outputs, inputCount - 1, inputs + 1);
    }

private:
    Function function_;
};

/// As COSMethodCLNRN, but a call asking for no output asks for one: the
/// method always answers.
template <class T>
class COSMethodWithAnsCLNRN : public COSMethodCLNRN<T> {
public:
    using COSMethodCLNRN<T>::COSMethodCLNRN;

    void invoke(const COSClient*, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override
    {
        this->call(outputCount, outputs, inputCount, inputs, true);
    }
};

} // namespace tesk
