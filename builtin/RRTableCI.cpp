/*
 * Gives a diagnostic class two static methods that print and set no output. Each method passes its
 * name and signature to the RRTableMI base, which owns the signature, and is handed to the class
 * at setup. One reports on the live instances of function_handle_object, the other dumps an array.
 */
#include "builtin/RRTableCI.h"

#include <cstdint>

#include <tesk/COSClass.h>
#include <tesk/COSMethodSignature.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"

namespace tesk {

namespace {

/// count "any" inputs, the last optional of them optional, and no output.
COSMethodSignature* anyInputs(int count, int optional)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    for (int i = 0; i < count; ++i)
        signature->addInput(COSNameID("any"));
    // dump asks for 2 inputs with 2 optional, so both may be left out; objgraphdump asks for 1
    // with 0 optional, so its input is required and this call is skipped.
    if (optional > 0)
        signature->setNumberOfOptionalInputs(optional);
    return signature.release();
}

} // namespace

RRTableCI::~RRTableCI() = default;

void RRTableCI::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    // Building the class adds handle as its superclass.
    cls->addMethod(new RRDumpMI());
    cls->addMethod(new RRObjGraphDumperMI());
}

RRTableMI::RRTableMI(const char* name, COSMethodSignature* signature)
    : name_(name)
    , signature_(signature)
{
}

RRTableMI::~RRTableMI() = default;

RRDumpMI::RRDumpMI()
    : RRTableMI("dump", anyInputs(2, 2))
{
}

void RRDumpMI::invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const
{
    // Without the class there are no instances of it to report.
    int beyondTheClass = 0;
    if (COSClass* cls = COSClass::getClass(COSNameID("function_handle_object"))) {
        auto* classI = static_cast<COSClassI*>(cls);
        const std::uint64_t live = classI->getInstanceCount();
        // With 5 live instances of which the class uses 3, the printed number is 1; with all 5
        // used by the class, or none live, it is 0.
        if (live != 0 && classI->numInstancesUsedByThisClass() < live)
            beyondTheClass = 1;
    }
    utPrintf("function_handle_object: %d\n", beyondTheClass);
}

RRObjGraphDumperMI::RRObjGraphDumperMI()
    : RRTableMI("objgraphdump", anyInputs(1, 0))
{
}

void RRObjGraphDumperMI::invoke(
    const COSClient*, int&, COSValue*, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    dumpVQArray(pointerValue<const vqArray_tag*>(inputs[0]), "0", true);
}

} // namespace tesk
