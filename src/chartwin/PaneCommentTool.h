#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

namespace korvane {

class TBg;
class TGrFrame;
class TplainText;

// The comment tool of one pane. A left press makes a comment at the pointer (layer
// "Comments"), dragging stretches its frame, the release opens the comment editor (Seam
// <IObjectPropertiesDialogs>) with the comment's own look on. A free comment joins the pane's
// objects; in the object-comment mode ("Add Comment") the comment goes to the target, provided
// it is still there. A comment left without text (blank, or the editor cancelled) is freed. The
// object-comment mode ends in the selection mode, the free tool does so with "setAutoPick". A
// child of its pane; main thread.
class TPaneCommentTool : public QObject {
public:
    explicit TPaneCommentTool(TGrFrame& pane);
    ~TPaneCommentTool() override;

    // Binds the pane's mouse to the tool. With a target, `alive` tells whether it still exists
    // when the comment is placed (the pane may rebuild trade lines meanwhile).
    void Start(TBg* target, std::function<bool()> alive);
    TBg* Target() const { return target_; }
    // The comment between press and release.
    TplainText* Pending() const { return comment_.get(); }

    void MouseDown(int button, uint8_t keys, int x, int y);
    void MouseMove(uint8_t keys, int x, int y);
    void MouseUp(int button, uint8_t keys, int x, int y);

private:
    void Finish(TBg* target);
    void Bind();

    TGrFrame& pane_;
    std::unique_ptr<TplainText> comment_;
    TBg* target_ = nullptr;
    std::function<bool()> alive_;
};

// The pane's tool (created with its mouse routing).
TPaneCommentTool* CommentToolOf(const TGrFrame& pane);
void InstallCommentTool(TGrFrame& pane);
// "Add Comment" of an object's popup: the next press on the pane places its comment.
void StartObjectCommentTool(TGrFrame& pane, TBg& target, std::function<bool()> alive);

} // namespace korvane
