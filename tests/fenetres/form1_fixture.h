// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "acquisition/programme.h"
#include "app/fenetre_principale.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "pilote_session.h"
#include "programme_demo.h"
#include "util/cp1252.h"
#include "util/texte.h"

// A main window on its own, with the example instrument active and the demonstration source
// running fast, saving into a temporary working folder.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reglages.isValid() && travail.isValid());
        prepare_demo_rapide(programme, reglages.path(), travail.path());
        programme.reglages.nom_blocnote = "";
        form1 = std::make_unique<TForm1>(programme);
        form1->fin_programme = [this](int code) { code_de_fin = code; };
        // Editors and file viewers are not started from the tests.
        form1->ouverture_fichier = [this](const QString& chemin) {
            fichiers_ouverts.append(chemin);
        };
        form1->relie_fenetres(nullptr, nullptr);
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
        form1->resize(1696, 754);
    }

    // Runs the acquisition started by `depart` and calls `pendant` at every few milliseconds until
    // it returns true (then the acquisition must have been stopped by it) or 20 s pass.
    void pilote(const std::function<void()>& depart, const std::function<bool()>& pendant) {
        EXPECT_LT(pilote_session(*form1->session, programme, depart, pendant), 20000)
            << "l'acquisition ne s'est pas arrêtée";
    }

    // The record files (each has its summary "_bilan.txt" and, after Stop + save, its field
    // report "_rapport.pdf" beside it, checked on their own).
    QStringList fichiers(const QString& sous_dossier = QString()) const {
        QStringList liste =
            QDir(QDir(travail.path()).filePath(sous_dossier)).entryList(QDir::Files);
        liste.removeIf([](const QString& nom) {
            return nom.endsWith(QStringLiteral("_bilan.txt")) ||
                   nom.endsWith(QStringLiteral("_rapport.pdf"));
        });
        return liste;
    }

    // Answers the next modal dialog with `reponse` once it shows, remembering its text.
    QString repond_a_la_boite(const std::function<void()>& action,
                              const std::function<void(QWidget*)>& reponse) {
        QString texte;
        QTimer attente;
        QObject::connect(&attente, &QTimer::timeout, [&] {
            QWidget* boite = QApplication::activeModalWidget();
            if (!boite) return;
            attente.stop();
            if (auto* m = qobject_cast<QMessageBox*>(boite)) texte = m->text();
            reponse(boite);
        });
        attente.start(20);
        action();
        attente.stop();
        return texte;
    }

    QTemporaryDir reglages, travail;
    QStringList fichiers_ouverts;
    int code_de_fin = -1;
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
};
