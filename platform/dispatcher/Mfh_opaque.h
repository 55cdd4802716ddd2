// Functions the dispatcher makes over the classes of an opaque object system.
#pragma once

#include "dispatcher/Mfunction_handle.h"

// The constructor of an opaque class. The stand-in's call does nothing.
class Mfh_opaque_constructor : public Mfh_DOVRIK_fn {
public:
    explicit Mfh_opaque_constructor(MfunctionFacts facts);

protected:
    void dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) override;
};

// A method of an opaque class, over the object system's method array of the class and method
// name, which the function owns. The stand-in's call does nothing.
class Mfh_opaque_static : public Mfh_DOVRIK_fn {
public:
    Mfh_opaque_static(vqArray_tag* method, MfunctionFacts facts);
    ~Mfh_opaque_static() override;

    vqArray_tag* getVqMethod() const { return method_; }

protected:
    void dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) override;

private:
    vqArray_tag* method_;
};

// The method array behind an opaque method's function; null for null and for other functions.
vqArray_tag* omGetMFunctionFromOpaque(Mfh_DOVRIK_fn* function);
// The function is an opaque class's constructor; false for null.
bool md_is_opaque_constructor(Mfh_DOVRIK_fn* function);
