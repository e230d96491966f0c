#pragma once

#include <QString>

// The captions and messages of the main window and the design run that the
// users of the web system know word for word. They stay in Portuguese in every
// language and so are in no catalogue; every other text a user reads is English
// in the code and goes through the translator.
namespace fixedtext {

inline QString productName()
{
    return QStringLiteral("Editor de Layout Web");
}
inline QString applicationTitle()
{
    return QStringLiteral("Gerenciador Relatório VORN 9");
}

// The main window.
inline QString mainWindowDesignCaption()
{
    return QStringLiteral("Editor de Layout");
}
inline QString mainWindowCaptionPrefix()
{
    return QStringLiteral("Editor de Layout Web - versão: ");
}
inline QString titleBand()
{
    return QStringLiteral("  Sistema gerenciador de layouts Web");
}
inline QString loadButton()
{
    return QStringLiteral("  Carregar novo layout");
}
inline QString lastLayoutButton()
{
    return QStringLiteral("  Utilizar último layout");
}
inline QString generateButton()
{
    return QStringLiteral("Gerar arquivo para importação");
}
inline QString exitButton()
{
    return QStringLiteral(" Sair");
}

// The main window's messages; %1 is the written package's path.
inline QString lastLayoutNotFound()
{
    return QStringLiteral("Último layout não foi encontrado.");
}
inline QString noLayoutLoaded()
{
    return QStringLiteral("Nenhum layout foi carregado.");
}
inline QString folderDoesNotExist()
{
    return QStringLiteral("Pasta selecionada inexistente.");
}
inline QString packageSaved()
{
    return QStringLiteral("Arquivo \"%1\" salvo com sucesso.");
}

// The design run: the status bar's prefix to the report's title, and the
// question (with its box's caption) when the designer closes.
inline QString reportStatusPrefix()
{
    return QStringLiteral("Relatório: ");
}
inline QString saveQuestion()
{
    return QStringLiteral("Deseja Salvar o Layout Alterado?");
}
inline QString saveQuestionCaption()
{
    return QStringLiteral("Aviso");
}

} // namespace fixedtext
