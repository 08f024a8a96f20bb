// Runs the window test classes; with a class name as first argument, only that class.
#include "WindowTests.h"

#include "platform/Accessibility.h"

#include <QApplication>
#include <QTest>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    zorvel::platform::installAccessibility();
    int failures = 0;
    for (const auto& [name, make] : zorvel::testing::windowTestClasses()) {
        if (argc > 1 && std::strcmp(argv[1], name) != 0)
            continue;
        auto test = make();
        QStringList arguments{argv[0]};
        for (int i = 2; i < argc; ++i)
            arguments << argv[i];
        failures += QTest::qExec(test.get(), arguments);
    }
    return failures == 0 ? 0 : 1;
}
