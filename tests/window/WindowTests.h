/*
 * Collects test classes in one shared list through static objects, which add a name and a maker as
 * the program starts. The test objects themselves are only created when a maker is called.
 */
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zorvel::testing {

using WindowTestClass = std::pair<const char*, std::function<std::unique_ptr<QObject>()>>;

// Every class of window tests, registered by its file.
std::vector<WindowTestClass>& windowTestClasses();

struct RegisterWindowTest {
    RegisterWindowTest(const char* name, std::function<std::unique_ptr<QObject>()> make) {
        windowTestClasses().emplace_back(name, std::move(make));
    }
};

// The class name becomes part of a variable name, so it must be given without a namespace.
#define ZORVEL_WINDOW_TEST(Class)                                                                  \
    static const ::zorvel::testing::RegisterWindowTest register##Class(                            \
        #Class, [] { return std::unique_ptr<QObject>(new Class); })

} // namespace zorvel::testing
