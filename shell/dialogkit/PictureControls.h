#pragma once
// Picture controls: statics that show the pictures of elements (topologies, sensors,
// compensators, block schematics) inside dialogs. CBitmapPicture shows a bitmap of the program or
// of the picture library, CEMFPicture one vector picture (a metafile) of the picture library, and
// CEMFManyPictures several metafiles, each in its own part of the control.
//
// Each control takes over a static of a dialog template through data exchange (DDX_Control).
// Loaded pictures belong to the control and go with it.
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/Static.h"

#include <vector>

// The module name under which the picture library registers its resources.
inline constexpr const char* kPixoranModule = "Pixoran";

// The metafile with that id (resource type "emf") of the picture library; null when the library,
// the resource or its bytes are missing or the bytes are not a picture. The caller owns it.
HENHMETAFILE LoadPixoranMetafile(UINT id);

// Draws the metafile smoothed and scaled into rect; the metafile stays the caller's. False when
// there is nothing to draw with or into.
bool DrawMetafile(CDC* dc, HENHMETAFILE metafile, const RECT& rect);

class CBitmapPicture : public CStatic {
public:
    CBitmapPicture() = default;
    ~CBitmapPicture() override;
    CBitmapPicture(const CBitmapPicture&) = delete;
    CBitmapPicture& operator=(const CBitmapPicture&) = delete;

    // Loads the bitmap with that id from the program's own resources (the three 3-D greys follow
    // the system colours). On failure the previous bitmap stays. Neither loader repaints.
    void SetBitmap(UINT id);
    // The same from the picture library.
    void SetPixoranBitmap(UINT id);
    // Moves the control to (left, top) with the rectangle's size; the z-order stays.
    void SetPictureRect(int left, int top, int right, int bottom);

    HBITMAP GetBitmapHandle() const { return m_bitmap; }
    // Width and height of the bitmap held (0 with none).
    const BITMAP& GetBitmapInfo() const { return m_info; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void Take(HBITMAP bitmap);

    HBITMAP m_bitmap = nullptr;
    BITMAP m_info{};
};

class CEMFPicture : public CStatic {
public:
    CEMFPicture() = default;
    ~CEMFPicture() override;
    CEMFPicture(const CEMFPicture&) = delete;
    CEMFPicture& operator=(const CEMFPicture&) = delete;

    // Loads the picture library's metafile with that id in place of the one held. Without it the
    // control holds none (and paints white) and the answer is false.
    bool SetPicture(UINT id);
    // Sizes the control to the largest rectangle of the picture's aspect ratio inside the given
    // one, anchored at its top-left corner.
    virtual void SetPictureRect(int left, int top, int right, int bottom);
    // Draws the picture held into the rectangle.
    virtual void DrawPicture(CDC* dc, int left, int top, int right, int bottom);

    HENHMETAFILE GetMetafile() const { return m_metafile; }
    // Frame width over frame height of the picture; 0 when its header could not be read.
    double GetAspectRatio() const { return m_ratio; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    HENHMETAFILE m_metafile = nullptr;
    double m_ratio = 1.0;
};

// Several metafiles, each in a slot placed in percent of the control's client rectangle and
// drawn centred in its slot with its own aspect ratio.
class CEMFManyPictures : public CEMFPicture {
public:
    // x, y, width and height in percent: x and width of the client width, y and height of its
    // height.
    struct Placement {
        int x = 0, y = 0, w = 0, h = 0;
    };

    CEMFManyPictures() = default;
    ~CEMFManyPictures() override;

    // Appends an empty slot (no metafile, aspect ratio 1).
    void AddPicture(const Placement& placement);
    // Loads the metafile into the slot; a missing picture leaves the slot empty. False only for a
    // slot index that does not exist.
    bool SetPicture(int slot, UINT id);
    // Moves and sizes the control to exactly that rectangle.
    void SetPictureRect(int left, int top, int right, int bottom) override;
    void DrawPicture(CDC* dc, int left, int top, int right, int bottom) override;

    int GetSlotCount() const { return static_cast<int>(m_metafiles.size()); }
    HENHMETAFILE GetSlotMetafile(int slot) const;
    double GetSlotAspectRatio(int slot) const;

    // Where slot i's picture goes when the control draws into (left, top, right, bottom); false
    // when the slot draws nothing there (no room, or a ratio of 0 or not a finite number).
    bool SlotRect(int slot, int left, int top, int right, int bottom, RECT* out) const;

private:
    std::vector<HENHMETAFILE> m_metafiles;
    std::vector<double> m_ratios;
    std::vector<Placement> m_placements;
};
