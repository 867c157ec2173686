#include "platform/ui/ModalWindow.h"

#include "platform/ui/WndInternal.h"

#include <QApplication>

namespace dv {

CWnd* ModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? detail::NearestWnd(modal) : nullptr;
}

} // namespace dv
