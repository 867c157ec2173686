#pragma once
// CSchematicDlg: the whole converter as one picture, assembled from seven block pictures: the
// power stage, the control structure and the phase-locked loop down the left column, the three
// sensors and the modulator down the right one. Each block's slot keeps its share of the area as
// the window is resized; when blocks change their pictures the window reloads exactly those.
// Closing it only tells the window manager, which hides it.
#include "core/Subject.h"
#include "shell/dialogkit/ResizableDlg.h"

#include <memory>
#include <vector>

class CConverter;
class CEMFManyPictures;

class CSchematicDlg : public CResizableDlg, public CSubject {
    DECLARE_DYNAMIC(CSchematicDlg)
public:
    enum { IDD = 416 };
    enum { IDC_PICTURES = 2035 };

    // A block's place: its entity type and its rectangle in percent of the picture area.
    struct Slot {
        int type;
        int left, top, width, height;
    };
    static const std::vector<Slot>& Slots();
    // Slot i's pixel rectangle (left, top, width, height) in the area.
    static RECT SlotRect(int slot, const RECT& area);

    explicit CSchematicDlg(CConverter* converter);
    ~CSchematicDlg() override;

    // Reloads the pictures of the listed block types that have a slot and repaints when any did.
    // Answers how many slots were loaded.
    int UpdatePictures(const std::vector<int>& types);
    bool LayoutArea(int dx, int dy) override;

    CEMFManyPictures& GetPictures() const { return *m_pictures; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CConverter* m_converter; // not owned
    std::unique_ptr<CEMFManyPictures> m_pictures;
};
