#include "platform/WorkAside.h"

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>

#include "platform/TestHold.h"

namespace platform {
namespace {

TestHold& hold() {
    static TestHold instance;
    return instance;
}

}  // namespace

void runAside(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr thrown;
    std::thread worker([&] {
        hold().waitWhileHeld();
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // A loop the program's end (QCoreApplication::exit) cut short: the join waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (thrown) std::rethrow_exception(thrown);
}

namespace testing {
void holdWorkAside(bool held) { hold().set(held); }
}  // namespace testing

}  // namespace platform
