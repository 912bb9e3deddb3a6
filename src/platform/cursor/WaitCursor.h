// The wait cursor over the program while an action that can take a while
// runs (open, save, export, print runs, database upkeep). Nested uses keep it
// until the outermost ends; message boxes shown meanwhile get the arrow.
#pragma once

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

// Shows the arrow over a message box or question while a wait cursor is on.
class ArrowCursorWhileAsking {
public:
    ArrowCursorWhileAsking();
    ~ArrowCursorWhileAsking();
    ArrowCursorWhileAsking(const ArrowCursorWhileAsking &) = delete;
    ArrowCursorWhileAsking &operator=(const ArrowCursorWhileAsking &) = delete;

private:
    bool m_set = false;
};
