// Messages of a test: every message recorded, the questions answered from
// a queue.
#pragma once

#include "MessageService.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace testsupport {

// Records every message. A message with only an OK button gets Ok; a
// question gets the next queued answer, else `otherwise` when set, else the
// test fails and the question gets Cancel. `onMessage`, when set, runs on
// every message as it comes. Installed, it is the handler until it goes.
struct Messages {
    QList<msg::Message> all;
    std::deque<msg::Answer> answers;
    std::optional<msg::Answer> otherwise;
    std::function<void(const msg::Message &)> onMessage;

    Messages() = default;
    Messages(const Messages &) = delete;
    Messages &operator=(const Messages &) = delete;
    ~Messages()
    {
        if (installed)
            msg::setHandler({});
    }

    void install()
    {
        installed = true;
        msg::setHandler([this](const msg::Message &m) {
            all << m;
            if (onMessage)
                onMessage(m);
            if (m.buttons == msg::Buttons::Ok)
                return msg::Answer::Ok;
            if (!answers.empty()) {
                const msg::Answer a = answers.front();
                answers.pop_front();
                return a;
            }
            if (otherwise)
                return *otherwise;
            ADD_FAILURE() << "unanswered question: " << m.text.toStdString();
            return msg::Answer::Cancel;
        });
    }
    QStringList texts() const
    {
        QStringList t;
        for (const msg::Message &m : all)
            t << m.text;
        return t;
    }
    void clear() { all.clear(); }

private:
    bool installed = false;
};

}  // namespace testsupport
