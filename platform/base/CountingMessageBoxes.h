#pragma once
#include "platform/base/Services.h"

namespace dv {

// Passes every message box on to the service in force when it was made, counting them: a reader
// that found a fault has already told the user, and a second message about the same file would
// only repeat it. In force while it lives.
class CountingMessageBoxes : public MessageBoxService {
public:
    CountingMessageBoxes();
    ~CountingMessageBoxes() override;
    CountingMessageBoxes(const CountingMessageBoxes&) = delete;
    CountingMessageBoxes& operator=(const CountingMessageBoxes&) = delete;
    int Show(const CString& text, UINT type, const CString& caption) override;
    int shown = 0;

private:
    MessageBoxService* m_next;
};

} // namespace dv
