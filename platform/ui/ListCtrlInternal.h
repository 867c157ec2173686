#pragma once
// What an image list holds, shared by CImageList and the list views that show its images.
#include "platform/ui/ListCtrl.h"

#include <QImage>

#include <memory>
#include <vector>

namespace dv::detail {

struct ImageListData {
    CImageList* owner = nullptr;
    int cx = 16;
    int cy = 16;
    bool masked = false;
    std::vector<QImage> images; // ARGB32, transparent where the mask colour was
};

// The live image list behind a handle, or null when the handle names none.
std::shared_ptr<ImageListData> ImageListOf(HIMAGELIST handle);

} // namespace dv::detail
