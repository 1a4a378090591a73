/*
 * Shows the outcome of a log check: a summary, a sortable table of findings and the chosen
 * finding's raw line. The window owns the report, the model points at that member, and a proxy
 * sorts the model for the view. Clear and ShowReport replace the report and reset the model along
 * with it. Rows that come from the view are sorted rows, so they pass through FindingAt before
 * they reach a finding.
 */
#include "checkview/log_check_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "check/check_text.h"
#include "checkview/log_check_model.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {
namespace {

constexpr QSize kDesignClientSize{640, 520};
constexpr int kSummaryLines = 14;

}  // namespace

TfrmLogCheck::TfrmLogCheck(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmLogCheck"));
    setWindowTitle(QStringLiteral("Logpr\u00fcfung"));
    setFont(UiFontPixels(11));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    splLogCheck = new QSplitter(Qt::Vertical, this);
    splLogCheck->setObjectName(QStringLiteral("splLogCheck"));
    splLogCheck->setChildrenCollapsible(false);
    memSummary = new QPlainTextEdit(splLogCheck);
    memSummary->setObjectName(QStringLiteral("memSummary"));
    memSummary->setReadOnly(true);
    memSummary->setFrameShape(QFrame::NoFrame);
    memSummary->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Leaves the viewport unpainted, so that the window's own background shows behind the summary.
    memSummary->viewport()->setAutoFillBackground(false);
    memSummary->setToolTip(QStringLiteral("Was die Pr\u00fcfung des zuletzt geladenen Logfiles ergab"));
    splLogCheck->addWidget(memSummary);
    layout->addWidget(splLogCheck, 1);

    model_ = new TLogCheckModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Compares the numbers of SortRole, not the displayed values, which are empty strings where a
    // line or position is missing. In ascending order such findings come last.
    sorted_->setSortRole(TLogCheckModel::SortRole);
    tvFindings = new QTableView(this);
    tvFindings->setObjectName(QStringLiteral("tvFindings"));
    tvFindings->setModel(sorted_);
    tvFindings->setSortingEnabled(true);
    tvFindings->sortByColumn(TLogCheckModel::ColLine, Qt::AscendingOrder);
    tvFindings->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvFindings->setSelectionMode(QAbstractItemView::SingleSelection);
    tvFindings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvFindings->setAlternatingRowColors(true);
    tvFindings->setWordWrap(false);
    tvFindings->verticalHeader()->hide();
    tvFindings->verticalHeader()->setDefaultSectionSize(tvFindings->fontMetrics().height() + 4);
    QHeaderView* header = tvFindings->horizontalHeader();
    header->setStretchLastSection(true);
    header->resizeSection(TLogCheckModel::ColLine, 60);
    header->resizeSection(TLogCheckModel::ColPosition, 64);
    header->resizeSection(TLogCheckModel::ColKind, 170);
    tvFindings->setToolTip(QStringLiteral("Die Befunde der Pr\u00fcfung; ein Klick auf eine \u00dcberschrift sortiert, "
                                          "ein Doppelklick f\u00fchrt den Cursor der Grafik zur Position"));
    splLogCheck->addWidget(tvFindings);
    // With factors 0 and 1, extra height goes to the table and the summary keeps its size.
    splLogCheck->setStretchFactor(0, 0);
    splLogCheck->setStretchFactor(1, 1);
    // With a line spacing of 14 pixels the summary gets 14 * 14 = 196 and the table 520 - 196 =
    // 324.
    const int summaryHeight = memSummary->fontMetrics().lineSpacing() * kSummaryLines;
    splLogCheck->setSizes({summaryHeight, kDesignClientSize.height() - summaryHeight});

    edRawLine = new QLineEdit(this);
    edRawLine->setObjectName(QStringLiteral("edRawLine"));
    edRawLine->setReadOnly(true);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(12);
    edRawLine->setFont(mono);
    edRawLine->setPlaceholderText(QStringLiteral("Die Zeile des gew\u00e4hlten Befunds, wie sie im Logfile steht"));
    edRawLine->setToolTip(QStringLiteral("Die Zeile, wie sie gelesen wurde; Steuerzeichen als <NUL>, <07> und so fort"));
    layout->addWidget(edRawLine);

    connect(tvFindings, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { ChooseRow(index.row()); });
    // The selection model belongs to the model set above; setModel installs a new one, so this
    // connection has to follow it. It serves the keyboard as well as the mouse.
    connect(tvFindings->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { ShowRawLine(current.row()); });

    resize(kDesignClientSize);
    // Comes last because it uses the model, the summary and the raw line.
    Clear();
}

TfrmLogCheck::~TfrmLogCheck() = default;

// Overwrites the report in place, then sets the same pointer again so that the table notices. The
// raw line is cleared by hand, as a model reset drops the current row without a currentRowChanged
// signal.
void TfrmLogCheck::Clear() {
    report_ = TCheckReport();
    model_->SetReport(&report_);
    memSummary->setPlainText(QStringLiteral("Noch kein Logfile gepr\u00fcft."));
    edRawLine->clear();
}

void TfrmLogCheck::ShowRunning(const QString& fileName) {
    Clear();
    memSummary->setPlainText(QFileInfo(fileName).fileName() + QStringLiteral("\nWird gepr\u00fcft \u2026"));
}

void TfrmLogCheck::ShowReport(TCheckReport report, const QString& fileName) {
    // Detaches the model while report_ is overwritten, so that no view can ask for rows of a
    // half-replaced report.
    model_->SetReport(nullptr);
    report_ = std::move(report);
    model_->SetReport(&report_);
    QStringList lines;
    if (!fileName.isEmpty()) lines << QFileInfo(fileName).fileName();
    for (const std::string& line : CheckSummaryLines(report_, false)) lines << UiText(line);
    // If 100 findings are kept per kind and a kind had 130, the other 30 appear only in this
    // count.
    if (report_.Findings.LeftOut() > 0) {
        lines << QStringLiteral("Je Art die ersten %1 Befunde gelistet, %2 weitere nur gez\u00e4hlt.")
                     .arg(report_.Findings.KeptPerKind())
                     .arg(report_.Findings.LeftOut());
    }
    memSummary->setPlainText(lines.join(QLatin1Char('\n')));
    edRawLine->clear();
    tvFindings->scrollToTop();
}

// Takes a row as shown and maps it back to the report's order: after sorting, row 0 may be finding
// 7. A row outside the table gives an invalid index and so null.
const TCheckFinding* TfrmLogCheck::FindingAt(int row) const {
    const QModelIndex index = sorted_->index(row, 0);
    return index.isValid() ? model_->Finding(sorted_->mapToSource(index).row()) : nullptr;
}

void TfrmLogCheck::ShowRawLine(int row) {
    const TCheckFinding* f = FindingAt(row);
    edRawLine->setText(f != nullptr ? VisibleRawLine(f->Raw) : QString());
    // Puts the cursor at the start, or a long line would be shown from its end.
    edRawLine->setCursorPosition(0);
}

void TfrmLogCheck::ChooseRow(int row) {
    const TCheckFinding* f = FindingAt(row);
    if (f == nullptr) return;
    tvFindings->selectRow(row);
    // Called directly because selectRow gives no currentRowChanged when the row is already the
    // current one, which is usual after a double click.
    ShowRawLine(row);
    // Findings without a position are negative here. The handler is tested too, since calling an
    // empty std::function throws.
    if (f->Position >= 0 && OnPositionChosen) OnPositionChosen(f->Position);
}

void TfrmLogCheck::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from being minimised is not shown anew.
    if (!event->spontaneous() && OnVisibleChanged) OnVisibleChanged(this, true);
}

// The handler runs while the window is still visible, so it has to rely on the flag passed, not on
// isVisible(). A plain hide() does not come through here and is not announced.
void TfrmLogCheck::closeEvent(QCloseEvent* event) {
    if (OnVisibleChanged) OnVisibleChanged(this, false);
    event->accept();  // closing only hides the window
}

}  // namespace velomar
