// The align palette: six buttons that line up the front document's selected
// links along an edge or a centre line, as the page is seen on screen.
#pragma once

#include <QDialog>

#include <memory>

class Ui_LinkAlignDlg;

class CLinkAlignDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLinkAlignDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CLinkAlignDlg() override;

    std::unique_ptr<Ui_LinkAlignDlg> ui;

public slots:
    void doAlign1();
    void doAlign2();
    void doAlign3();
    void doAlign4();
    void doAlign5();
    void doAlign6();
    void accept() override;
    void reject() override;

private:
    void Align(long mode, const char* logText);
};
