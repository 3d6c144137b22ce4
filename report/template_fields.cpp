/*
 * Collects, per dataset, the fields a template needs by walking its title, its texts and then its
 * bands with their details, all adding to one hash. The sets absorb repeats, so a field named in
 * several places counts once.
 */
#include "template_fields.h"

#include <QRegularExpression>

namespace molvet::report {

namespace {

void addField(QHash<QString, QSet<QString>> &out, const QString &dataset, const QString &field) {
    QSet<QString> &fields = out[dataset];
    // "Day + Time" adds day and time; empty parts between plus signs are skipped.
    for (const QString &part : field.split(u'+', Qt::SkipEmptyParts))
        fields.insert(part.trimmed().toLower());
}

// [name.field|format], [sum(name.field)|format], [count(name)].
void addPlaceholders(QHash<QString, QSet<QString>> &out, const QString &text) {
    static const QRegularExpression field(QStringLiteral(R"(\[([^\[\]|]+)(?:\|([^\[\]]*))?\])"));
    static const QRegularExpression call(QStringLiteral(R"(^(sum|count)\((.*)\)$)"));
    for (auto it = field.globalMatch(text); it.hasNext();) {
        QString what = it.next().captured(1).trimmed();
        if (const auto m = call.match(what); m.hasMatch()) {
            what = m.captured(2).trimmed();
            if (m.captured(1) == QLatin1String("count")) {
                // operator[] makes the entry with an empty set, so the dataset is listed though no
                // field of it is read.
                out[what];
                continue;
            }
        }
        // The first dot divides the two names; text with no dot, or with one at the start, names
        // no dataset and is passed over.
        const qsizetype dot = what.indexOf(u'.');
        if (dot > 0)
            addField(out, what.left(dot), what.mid(dot + 1));
    }
}

void addBand(QHash<QString, QSet<QString>> &out, const Band &band, const Band *master) {
    out[band.dataset];
    addPlaceholders(out, band.caption);
    for (const Column &c : band.columns)
        addField(out, band.dataset, c.field);
    if (!band.groupField.isEmpty())
        addField(out, band.dataset, band.groupField);
    // A key pair serves two datasets: the detail field belongs to this band, the master field to
    // the band directly around it. A top band has no master and adds its own side alone.
    for (const auto &[detailField, masterField] : band.masterKeys) {
        addField(out, band.dataset, detailField);
        if (master)
            addField(out, master->dataset, masterField);
    }
    for (const Band &detail : band.details)
        addBand(out, detail, &band);
}

} // namespace

QHash<QString, QSet<QString>> fieldsRead(const Template &t) {
    QHash<QString, QSet<QString>> out;
    addPlaceholders(out, t.title);
    for (const QString &text : t.texts)
        addPlaceholders(out, text);
    for (const Band &band : t.bands)
        addBand(out, band, nullptr);
    return out;
}

} // namespace molvet::report
