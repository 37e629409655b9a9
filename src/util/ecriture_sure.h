// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <functional>

// Files written whole or not at all.

// The lines, each followed by CR LF, are written beside the file, synced to the disk and
// renamed over it only when every byte was written: a full disk, a read-only folder or a pulled
// stick never leave an empty or truncated file in place of a good one. Empty when the file was
// written; otherwise the system's reason.
QString ecrit_fichier_entier(const QString& chemin, const QList<QByteArray>& lignes);
// The same with `nb` lines given one by one by `ligne`(i).
QString ecrit_fichier_entier(const QString& chemin, qsizetype nb,
                             const std::function<QByteArrayView(qsizetype)>& ligne);

// Writes through the operating system's cache: the bytes reach the disk before this returns.
bool synchronise_fichier(QFileDevice& fichier);

// Why writing into `dossier` failed, in the operator's words, followed by the system's own text:
// "disque plein (No space left on device)", "dossier en lecture seule ou accès refusé (...)".
QString raison_echec_ecriture(const QString& dossier, const QString& texte_systeme);
