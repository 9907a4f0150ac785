#pragma once

// Where a drawing's labels go: each inside the picture, clear of the drawing's lines, of the
// labels placed before it and of what must stay uncovered, as near as may be to what it
// labels. Texts are measured in the program's own font (platform/text_metrics.h), as wide
// as any backend sets them. The same drawing always gives the same places.

#include <optional>
#include <string>
#include <vector>

#include "platform/display_list.h"
#include "platform/text_metrics.h"
#include "platform/types.h"

// A place for a label: beside the point `at` of what it labels, on the side the unit
// vector `toward` points to on the picture (y down), and, where `leader` allows, further
// out along it with a leader from `at`. `measure` is the line the label gives the length
// of where the place decides where that line goes (a radius drawn in one of several
// directions); empty where it is drawn already.
struct LabelSpot {
    TPointF at;
    TPointF toward;
    std::vector<TPointF> measure;
    bool leader = true;
};

// Where a label went: its text, anchored on its baseline and on the side nearest its spot so
// that it stays there whatever width a backend sets it in; the box it covers; its spot's
// measure and the leader that joins it to the spot, each empty where there is none.
struct PlacedLabel {
    display::Text text;
    TRectF box;
    std::vector<TPointF> measure;
    std::vector<TPointF> leader;
};

class LabelLayout {
  public:
    LabelLayout(double width, double height) : width_(width), height_(height) {}

    // A line of the drawing, as wide as its pen.
    void AddLine(const std::vector<TPointF> &points, int width);
    // What no label may cover, though lines may start from it: a rod's dot.
    void KeepUncovered(const TRectF &box);
    // A text placed by the drawing itself, such as a caption.
    void AddText(const TRectF &box);

    // The text in the font at the first of the spots, nearest first, where it is clear of
    // everything; else at the nearest place on the picture that is, joined to a spot by a
    // leader; else where it is least in the way. Its measure and leader become lines of the
    // drawing and its box a text, for the labels that follow. None without spots.
    std::optional<PlacedLabel> Place(const std::string &text, const TFont &font,
                                     const std::vector<LabelSpot> &spots);

  private:
    // A line of the drawing, which no label may cross.
    struct Stroke {
        std::vector<TPointF> points; // two or more
        double halfWidth;
        TRectF bounds; // of the points

        Stroke(std::vector<TPointF> line, int width);
        // How many of its segments meet the box grown by the line's half width and room.
        int crossings(const TRectF &box, double room) const;
    };

    struct Candidate {
        const LabelSpot *spot;
        std::vector<TPointF> leader;
        display::Text text;
        TRectF box;
    };

    Candidate besideSpot(const LabelSpot &spot, double leader, const std::string &text,
                         const TFont &font) const;
    Candidate atCorner(const LabelSpot &spot, TPointF topLeft, const std::string &text,
                       const TFont &font) const;
    std::optional<Candidate> nearestClear(const std::string &text, const TFont &font,
                                          const std::vector<LabelSpot> &spots) const;
    Candidate keptInside(Candidate candidate) const;
    bool inside(const TRectF &box) const;
    double fault(const Candidate &candidate) const;
    PlacedLabel take(const Candidate &candidate);

    double width_, height_;
    std::vector<Stroke> lines_;
    std::vector<TRectF> texts_;     // placed so far, the captions too
    std::vector<TRectF> uncovered_; // what no label may cover
};
