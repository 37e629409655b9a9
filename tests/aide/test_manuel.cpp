// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page shows an example of every option that `probelog --help` lists.
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "app/options.h"
#include "outils_tests.h"

namespace {

TEST(Manuel, ChaqueOptionDeLAideAUnExemple) {
    const TOptions o = analyse_options({QStringLiteral("probelog")});
    ASSERT_FALSE(o.texte_aide.isEmpty());
    // The options are the lines of the help that begin with a dash after their indentation.
    QSet<QString> options;
    static const QRegularExpression ligne_option(QStringLiteral("(?m)^\\s+(-[^\\n]*)$"));
    static const QRegularExpression nom_long(QStringLiteral("--([a-z0-9][a-z0-9-]*)"));
    for (auto l = ligne_option.globalMatch(o.texte_aide); l.hasNext();) {
        const QString debut = l.next().captured(1).section(QStringLiteral("  "), 0, 0);
        for (auto m = nom_long.globalMatch(debut); m.hasNext();)
            options << m.next().captured(1);
    }
    ASSERT_GT(options.size(), 25) << o.texte_aide.toStdString();

    const QString manuel = QString::fromUtf8(lit_fichier(chemin_source("paquet/probelog.h2m")));
    const qsizetype debut = manuel.indexOf(QStringLiteral("[EXEMPLES]"));
    ASSERT_GE(debut, 0) << "pas de section [EXEMPLES]";
    qsizetype fin = manuel.indexOf(QStringLiteral("\n["), debut + 1);
    if (fin < 0) fin = manuel.size();
    // groff writes a dash as \- : the examples read as typed once it is taken away.
    const QString exemples =
        manuel.mid(debut, fin - debut).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    for (const QString& option : options) {
        const QRegularExpression exemple(QStringLiteral("--") + QRegularExpression::escape(option) +
                                         QStringLiteral("(?![a-z0-9-])"));
        EXPECT_TRUE(exemple.match(exemples).hasMatch())
            << "--" << option.toStdString() << " n'a pas d'exemple dans le manuel";
    }
}

} // namespace
