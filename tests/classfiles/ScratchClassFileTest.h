// A fixture for the members of class-file classes at run time: the classes' files on the search
// path, built on first use, and the bodies their functions run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classfiles/ClassFileFixture.h"

namespace testsupport {

/// The scratch folder is on the path; the classes written go at the test's end, and warnings
/// are cleared before and after.
class ScratchClassFileTest : public ClassFileTest {
protected:
    ScratchClassFileTest()
        : ClassFileTest("members")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        rusim::addpath(root);
        vqsim::clearWarnings();
    }
    void TearDown() override
    {
        for (auto name = classes.rbegin(); name != classes.rend(); ++name)
            tesk::COSClassI::removeClass(tesk::COSNameID(name->c_str()));
        vqsim::clearWarnings();
        ClassFileTest::TearDown();
    }

    /// Writes the class file of the class into the folder; the class goes at the test's end.
    void writeClass(const std::string& name, const std::string& text)
    {
        write((name + ".m").c_str(), text);
        classes.push_back(name);
    }
    /// The class, found on the path and built; null (with a failure) when it is not.
    tesk::COSClassI* load(const std::string& name)
    {
        if (!omIsTESKClass(name.c_str(), true)) {
            ADD_FAILURE() << "no class " << name;
            return nullptr;
        }
        tesk::COSClassI* cls = tesk::COSClassI::igetClass(tesk::COSNameID(name.c_str()), false);
        if (cls)
            omInitClass(cls, true);
        return cls;
    }
    /// A 1-by-1 double, a temporary of the current context.
    static vqArray_tag* number(double value)
    {
        vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
        static_cast<double*>(vqGetData(array))[0] = value;
        return array;
    }
    /// The class's own description of the method, as the type the test expects.
    template <class Method>
    static Method* method(tesk::COSClassI* cls, const std::string& name)
    {
        for (tesk::COSIterator methods = cls->getMethods(); methods.hasMoreElements();) {
            tesk::COSMethodInfo* info = tesk::cosiToMethod(methods.nextElement());
            if (info && name == info->getName())
                if (auto* wanted = dynamic_cast<Method*>(info))
                    return wanted;
        }
        ADD_FAILURE() << "no method " << name;
        return nullptr;
    }

    /// Every one of the class's own methods of that name, in the order they were added.
    static std::vector<tesk::COSMethodInfo*> methodsNamed(tesk::COSClassI* cls, const std::string& name)
    {
        std::vector<tesk::COSMethodInfo*> found;
        for (tesk::COSIterator all = cls->getMethods(); all.hasMoreElements();) {
            tesk::COSMethodInfo* info = tesk::cosiToMethod(all.nextElement());
            if (info && name == info->getName())
                found.push_back(info);
        }
        return found;
    }

    std::vector<std::string> classes;
};

} // namespace testsupport
