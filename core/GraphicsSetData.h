#pragma once
// CGraphicsSetData: the display-independent description of what a graph window shows: a list of
// graphs, each with its curves. Graphs and curves are addressed by position: graph index g in the
// order added, curve index c within graph g. Elements fill sets through the curve interface and
// the graph presets; graph windows read every field to draw and change only the display fields.
//
// An index out of range is a programming error and raises std::out_of_range.
#include "core/FunctionData.h"
#include "core/GraphicData.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

class CGraphicsSetData {
public:
    // The function id of every curve imported from outside. Imported curves are the last
    // curves of graph 0.
    static constexpr int kImportedFunction = 24;

    CGraphicsSetData() = default;
    CGraphicsSetData(const CGraphicsSetData&) = default;
    CGraphicsSetData& operator=(const CGraphicsSetData&) = default;
    virtual ~CGraphicsSetData();

    // Appends a graph with no curves, attribute 0 and shown; returns its index.
    int AddGraphic(int graphicId, const CString& title, const CString& xLabel, bool logX,
                   const CString& xUnits, const CString& yLabel, const CString& yUnits);
    // Appends to graph g a curve whose x and y vectors hold `points` zeros, visible, enabled, no
    // shading, no marker line, range 0 to 0, catalogue flag clear; returns its index in graph g.
    // A negative point count raises std::length_error.
    int AddFunction(int g, int functionId, const CString& name, COLORREF color, int tipoGraf,
                    int points);
    // Appends a copy of `curve` to graph g; returns its index.
    int AddFunction(int g, const CFunctionData& curve);
    // Removes curve c of graph g; the curves behind it move down one place.
    void RemoveFunction(int g, int c);
    // Empties the curve list of every graph; the graphs stay.
    void RemoveAllFunctions();
    // Destroys every graph.
    void RemoveAll();
    // Index of the first curve of graph g with that function id, or -1.
    int FindFunction(int g, int functionId) const;
    CFunctionData getFunctionData(int g, int c) const;

    int getNumGraphics() const;
    int getNumFunctions(int g) const;
    bool IsEmpty() const;
    // The number of imported curves (function id 24) in graph 0: imported curve i sits at index
    // getNumFunctions(0) - getNumFunctions24() + i.
    int getNumFunctions24() const;

    int getGraphicId(int g) const;
    CString getTitle(int g) const;
    // Replaces graph g's title: a graph that has something to say about its curves says it there.
    void setTitle(int g, const CString& title);
    CString getXLabel(int g) const;
    CString getXUnits(int g) const;
    bool isLogX(int g) const;
    CString getYLabel(int g) const;
    CString getYUnits(int g) const;
    int getAttribute(int g) const;
    void setAttribute(int g, int value);
    bool isShown(int g) const;
    void setShown(int g, bool value);

    int getFunctionId(int g, int c) const;
    CString getName(int g, int c) const;
    COLORREF getColor(int g, int c) const;
    void setColor(int g, int c, COLORREF value);
    int getTipoGraf(int g, int c) const;
    void setTipoGraf(int g, int c, int value);
    // The curve's vectors, filled or read in place by the caller. The pointers stay valid until
    // a curve or graph is added to or removed from the set.
    std::vector<double>* getXptr(int g, int c);
    std::vector<double>* getYptr(int g, int c);
    bool isVisible(int g, int c) const;
    void setVisible(int g, int c, bool value);
    bool getCatalogFlag(int g, int c) const;
    void setCatalogFlag(int g, int c, bool value);
    void getXRange(int g, int c, double& min, double& max) const;
    void setXRange(int g, int c, double min, double max);
    bool isEnabled(int g, int c) const;
    void setEnabled(int g, int c, bool value);
    int getShade(int g, int c) const;
    void setShade(int g, int c, int value);
    COLORREF getShadeColor(int g, int c) const;
    void setShadeColor(int g, int c, COLORREF value);
    bool hasVertLine(int g, int c) const;
    void setHasVertLine(int g, int c, bool value);
    double getVertLine(int g, int c) const;
    void setVertLine(int g, int c, double value);

private:
    CGraphicData& graph(int g);
    const CGraphicData& graph(int g) const;
    CFunctionData& curve(int g, int c);
    const CFunctionData& curve(int g, int c) const;

    std::vector<CGraphicData> m_graphics;
};
