#pragma once
// What a data-input dialog keeps beside the document while it is open, so that the design window
// shows the design it had until OK, and so that OK with nothing changed leaves that design alone:
//
// - WorkingRecords: the loop records the dialog's calculations run on. The document designs them
//   (it alone builds the plant that a closed inner loop presents to the outer one), and they are
//   taken back at once, with the design type, the active loop and the status bar's figures.
// - InputImage and InputChanges: the dialog's data as the design file would store them, taken
//   when the dialog opens and whenever it stores its data into the document itself, and compared
//   on OK: OK tells the document whether it holds those data already (InputChange).
#include "document/DesignInputs.h"
#include "platform/base/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCtrolDoc;
class CDocDat;
class CMetaFunci;

class WorkingRecords {
public:
    WorkingRecords();
    ~WorkingRecords();
    WorkingRecords(const WorkingRecords&) = delete;
    WorkingRecords& operator=(const WorkingRecords&) = delete;

    // Runs the calculation with the document's loop records replaced by the working ones (by the
    // document's own the first time), keeps what it leaves in them and puts the document's back.
    // Answers the calculation's answer.
    int Run(CCtrolDoc& doc, const std::function<int()>& calculation);
    // The dialog stored its data into the document: calculations start from the document again.
    void Forget();

    // Null before the first calculation.
    const CDocDat* Inner() const { return m_inner.get(); }
    const CDocDat* Outer() const { return m_outer.get(); }
    // The record of the loop the calculations left on view; the document's active one before any.
    const CDocDat* ActiveRecord(CCtrolDoc& doc) const;
    // On OK with data the document does not hold: the curves the calculations chose to show and
    // the loop they left on view go with the design.
    void HandOver(CCtrolDoc& doc) const;

private:
    std::unique_ptr<CDocDat> m_inner, m_outer;
    int m_activeLoop = -1;
};

// The bytes of a dialog's data: its elements and plants as the design file stores them, its texts
// and its numbers, in the order the dialog adds them.
class InputImage {
public:
    InputImage& Add(const CMetaFunci& element);
    InputImage& Add(const CString& text);
    InputImage& Add(double value);
    bool operator==(const InputImage& other) const { return m_bytes == other.m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

class InputChanges {
public:
    // The data as the dialog opened with them: those the document holds.
    void Opened(InputImage image);
    // After the dialog stored its data into the document: stored, the document holds them; refused,
    // the document holds the loop records the refusal left, which no data of the dialog describe.
    void Stored(InputImage image);
    void StoreRefused();
    // What OK with these data brings the document.
    InputChange On(const InputImage& now) const;

private:
    std::optional<InputImage> m_held;
    bool m_stored = false;
};
