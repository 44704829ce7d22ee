#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <mutex>

class QAction;

namespace norva {

// The three status lines of the tray menu (mail, drafts, assistants) behind one lock, so that
// a counter update and a relabelling that run close together never interleave. A holder that
// fails while holding the lock poisons it; from then on nothing changes, as a later writer
// cannot know what state the lines were left in.
//
// `Line` is any QObject with setText(QString); the host uses QAction.
template <typename Line>
class BasicTrayState {
public:
    using Handles = std::array<QPointer<Line>, 3>;

    explicit BasicTrayState(Handles handles = {}) : m_handles(std::move(handles)) {}

    // Sets the three texts in order. A line that is gone is skipped. Answers false when the
    // lock is poisoned (nothing changed) or becomes poisoned now.
    bool updateCounters(const QString& emailsLabel, const QString& draftsLabel, const QString& agentsLabel)
    {
        return withHandles([&](Handles& handles) {
            const std::array<const QString*, 3> labels{&emailsLabel, &draftsLabel, &agentsLabel};
            for (std::size_t index = 0; index < handles.size(); ++index) {
                if (handles[index])
                    handles[index]->setText(*labels[index]);
            }
        });
    }

    // After a relabelling: point at the new menu's status lines. A poisoned lock keeps the
    // old handles.
    bool replaceHandles(Handles handles)
    {
        return withHandles([&](Handles& current) { current = std::move(handles); });
    }

    Handles handles() const
    {
        std::lock_guard lock(m_mutex);
        return m_handles;
    }

    bool isPoisoned() const
    {
        std::lock_guard lock(m_mutex);
        return m_poisoned;
    }

private:
    template <typename Change>
    bool withHandles(Change&& change)
    {
        std::lock_guard lock(m_mutex);
        if (m_poisoned)
            return false;
        try {
            change(m_handles);
        } catch (...) {
            m_poisoned = true;
            return false;
        }
        return true;
    }

    mutable std::mutex m_mutex;
    Handles m_handles;
    bool m_poisoned = false;
};

using TrayState = BasicTrayState<QAction>;

}  // namespace norva
