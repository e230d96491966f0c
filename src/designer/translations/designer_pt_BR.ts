<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>TppDesigner</name>
    <message>
        <source>The designer has no report to edit.</source>
        <translation>O designer não tem relatório para editar.</translation>
    </message>
</context>
<context>
    <name>designer::Autosave</name>
    <message>
        <source>The layout of %1 was saved automatically on %2 and not saved afterwards.
Recover the automatically saved layout?

Yes: the recovered layout is shown as changed (Undo goes back to the template).
No: the automatically saved copy is deleted.</source>
        <translation>O layout de %1 foi salvo automaticamente em %2 e não foi salvo depois disso.
Recuperar o layout salvo automaticamente?

Sim: o layout recuperado aparece como alterado (Desfazer volta ao modelo).
Não: a cópia salva automaticamente é excluída.</translation>
    </message>
    <message>
        <source>Recover layout</source>
        <translation>Recuperar layout</translation>
    </message>
    <message>
        <source>Recover automatically saved layout</source>
        <translation>Recuperar layout salvo automaticamente</translation>
    </message>
    <message>
        <source>The changes to %1 were discarded when the designer was closed on %2 without saving.
Recover the discarded changes?

Yes: the changes are shown again, not saved (Undo goes back to the template).
No: they are deleted.</source>
        <translation>As alterações em %1 foram descartadas ao fechar o designer em %2 sem salvar.
Recuperar as alterações descartadas?

Sim: as alterações voltam a aparecer, sem serem salvas (Desfazer volta ao modelo).
Não: elas são excluídas.</translation>
    </message>
    <message>
        <source>Recover the discarded changes</source>
        <translation>Recuperar as alterações descartadas</translation>
    </message>
</context>
<context>
    <name>designer::Band</name>
    <message>
        <source>Header</source>
        <translation>Cabeçalho</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Column header</source>
        <translation>Cabeçalho de coluna</translation>
    </message>
    <message>
        <source>Group header: %1</source>
        <translation>Cabeçalho do grupo: %1</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detalhe</translation>
    </message>
    <message>
        <source>Group footer: %1</source>
        <translation>Rodapé do grupo: %1</translation>
    </message>
    <message>
        <source>Column footer</source>
        <translation>Rodapé de coluna</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>Rodapé</translation>
    </message>
    <message>
        <source>Page style</source>
        <translation>Estilo de página</translation>
    </message>
</context>
<context>
    <name>designer::BandItem</name>
    <message>
        <source> (hidden)</source>
        <translation> (oculta)</translation>
    </message>
</context>
<context>
    <name>designer::ChangesDialog</name>
    <message>
        <source>Changes</source>
        <translation>Alterações</translation>
    </message>
    <message>
        <source>No changes since the layout was opened.</source>
        <translation>Nenhuma alteração desde que o layout foi aberto.</translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) since the layout was opened.</source>
        <translation>
            <numerusform>%n alteração desde que o layout foi aberto.</numerusform>
            <numerusform>%n alterações desde que o layout foi aberto.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>designer::CodePanel</name>
    <message>
        <source>Report</source>
        <translation>Relatório</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>Componente</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
</context>
<context>
    <name>designer::ColorButton</name>
    <message>
        <source>Black</source>
        <translation>Preto</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Marrom</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliva</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Azul-marinho</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Roxo</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Azul-petróleo</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Cinza</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Prata</translation>
    </message>
    <message>
        <source>Medium gray</source>
        <translation>Cinza médio</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Vermelho</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Verde-limão</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarelo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fúcsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Água</translation>
    </message>
    <message>
        <source>Money green</source>
        <translation>Verde-dinheiro</translation>
    </message>
    <message>
        <source>Sky blue</source>
        <translation>Azul-celeste</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Creme</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Branco</translation>
    </message>
    <message>
        <source>Other colours…</source>
        <translation>Outras cores…</translation>
    </message>
</context>
<context>
    <name>designer::ComponentKind</name>
    <message>
        <source>Label</source>
        <translation>Rótulo</translation>
    </message>
    <message>
        <source>Data text</source>
        <translation>Texto de dados</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Memorando</translation>
    </message>
    <message>
        <source>Data memo</source>
        <translation>Memorando de dados</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagem</translation>
    </message>
    <message>
        <source>Data image</source>
        <translation>Imagem de dados</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>System variable</source>
        <translation>Variável do sistema</translation>
    </message>
    <message>
        <source>Data calculation</source>
        <translation>Cálculo de dados</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Região</translation>
    </message>
    <message>
        <source>Rich text</source>
        <translation>Texto formatado</translation>
    </message>
    <message>
        <source>Data rich text</source>
        <translation>Texto formatado de dados</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variável</translation>
    </message>
    <message>
        <source>Bar code</source>
        <translation>Código de barras</translation>
    </message>
    <message>
        <source>Data bar code</source>
        <translation>Código de barras de dados</translation>
    </message>
    <message>
        <source>Check box</source>
        <translation>Caixa de seleção</translation>
    </message>
    <message>
        <source>Data check box</source>
        <translation>Caixa de seleção de dados</translation>
    </message>
    <message>
        <source>Subreport</source>
        <translation>Sub-relatório</translation>
    </message>
    <message>
        <source>Crosstab</source>
        <translation>Tabela cruzada</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>Componente</translation>
    </message>
</context>
<context>
    <name>designer::DataTree</name>
    <message>
        <source>Field</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Drag onto a band, or press Enter, to add a data text for %1 with its label (Alt: without)</source>
        <translation>Arraste para uma banda, ou tecle Enter, para incluir um texto de dados de %1 com o seu rótulo (Alt: sem)</translation>
    </message>
</context>
<context>
    <name>designer::DesignCanvas</name>
    <message>
        <source>Drag onto the page to place a guide</source>
        <translation>Arraste para a página para colocar uma guia</translation>
    </message>
</context>
<context>
    <name>designer::DesignDocument</name>
    <message>
        <source>A component needs a name.</source>
        <translation>Um componente precisa de um nome.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is already used by another component.</source>
        <translation>O nome &quot;%1&quot; já é usado por outro componente.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>Align</source>
        <translation>Alinhar</translation>
    </message>
    <message>
        <source>Same size</source>
        <translation>Mesmo tamanho</translation>
    </message>
    <message>
        <source>Equal spacing</source>
        <translation>Espaçamento igual</translation>
    </message>
    <message>
        <source>Bring to front</source>
        <translation>Trazer para a frente</translation>
    </message>
    <message>
        <source>Send to back</source>
        <translation>Enviar para trás</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Redimensionar</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Band height</source>
        <translation>Altura da banda</translation>
    </message>
    <message>
        <source>Add component</source>
        <translation>Incluir componente</translation>
    </message>
    <message>
        <source>Add data field</source>
        <translation>Incluir campo de dados</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Centre in band</source>
        <translation>Centralizar na banda</translation>
    </message>
    <message>
        <source>Page setup</source>
        <translation>Configurar página</translation>
    </message>
    <message>
        <source>Show title band</source>
        <translation>Mostrar banda de título</translation>
    </message>
    <message>
        <source>Hide title band</source>
        <translation>Ocultar banda de título</translation>
    </message>
    <message>
        <source>Show summary band</source>
        <translation>Mostrar banda de resumo</translation>
    </message>
    <message>
        <source>Hide summary band</source>
        <translation>Ocultar banda de resumo</translation>
    </message>
    <message>
        <source>New group</source>
        <translation>Novo grupo</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Excluir grupo</translation>
    </message>
    <message>
        <source>Group break</source>
        <translation>Quebra do grupo</translation>
    </message>
    <message>
        <source>Show page header band</source>
        <translation>Mostrar banda de cabeçalho da página</translation>
    </message>
    <message>
        <source>Hide page header band</source>
        <translation>Ocultar banda de cabeçalho da página</translation>
    </message>
    <message>
        <source>Show page footer band</source>
        <translation>Mostrar banda de rodapé da página</translation>
    </message>
    <message>
        <source>Hide page footer band</source>
        <translation>Ocultar banda de rodapé da página</translation>
    </message>
    <message>
        <source>Show column header band</source>
        <translation>Mostrar banda de cabeçalho de coluna</translation>
    </message>
    <message>
        <source>Hide column header band</source>
        <translation>Ocultar banda de cabeçalho de coluna</translation>
    </message>
    <message>
        <source>Show column footer band</source>
        <translation>Mostrar banda de rodapé de coluna</translation>
    </message>
    <message>
        <source>Hide column footer band</source>
        <translation>Ocultar banda de rodapé de coluna</translation>
    </message>
    <message>
        <source>Add data fields</source>
        <translation>Incluir campos de dados</translation>
    </message>
    <message>
        <source>Add subreport</source>
        <translation>Incluir sub-relatório</translation>
    </message>
</context>
<context>
    <name>designer::DesignerActions</name>
    <message>
        <source>Fit page &amp;width</source>
        <translation>Ajustar à &amp;largura da página</translation>
    </message>
    <message>
        <source>Fit whole &amp;page</source>
        <translation>Ajustar à &amp;página inteira</translation>
    </message>
    <message>
        <source>Print pre&amp;view</source>
        <translation>&amp;Visualizar impressão</translation>
    </message>
    <message>
        <source>Ctrl+2</source>
        <translation>Ctrl+2</translation>
    </message>
    <message>
        <source>Ctrl+3</source>
        <translation>Ctrl+3</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>D&amp;uplicar</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvar</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Salvar &amp;como...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;xcluir</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>Selecionar &amp;tudo</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Ampliar</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>&amp;Reduzir</translation>
    </message>
    <message>
        <source>&amp;Actual size</source>
        <translation>Tamanho &amp;real</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation>Ctrl+0</translation>
    </message>
    <message>
        <source>Snap to &amp;grid</source>
        <translation>Alinhar à &amp;grade</translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation>Ctrl+Shift+G</translation>
    </message>
    <message>
        <source>Align &amp;lefts</source>
        <translation>Alinhar à &amp;esquerda</translation>
    </message>
    <message>
        <source>Align &amp;rights</source>
        <translation>Alinhar à &amp;direita</translation>
    </message>
    <message>
        <source>Align &amp;tops</source>
        <translation>Alinhar pelo &amp;topo</translation>
    </message>
    <message>
        <source>Align &amp;bottoms</source>
        <translation>Alinhar pela &amp;base</translation>
    </message>
    <message>
        <source>Align &amp;horizontal centres</source>
        <translation>Centralizar &amp;horizontalmente</translation>
    </message>
    <message>
        <source>Align &amp;vertical centres</source>
        <translation>Centralizar &amp;verticalmente</translation>
    </message>
    <message>
        <source>Same &amp;width</source>
        <translation>Mesma &amp;largura</translation>
    </message>
    <message>
        <source>Same h&amp;eight</source>
        <translation>Mesma al&amp;tura</translation>
    </message>
    <message>
        <source>Same si&amp;ze</source>
        <translation>Mesmo ta&amp;manho</translation>
    </message>
    <message>
        <source>Equal hori&amp;zontal spacing</source>
        <translation>Espaçamento hori&amp;zontal igual</translation>
    </message>
    <message>
        <source>Equal verti&amp;cal spacing</source>
        <translation>Espaçamento verti&amp;cal igual</translation>
    </message>
    <message>
        <source>Bring to &amp;front</source>
        <translation>Trazer para a &amp;frente</translation>
    </message>
    <message>
        <source>Send to bac&amp;k</source>
        <translation>Enviar para &amp;trás</translation>
    </message>
    <message>
        <source>Ctrl+Shift+]</source>
        <translation>Ctrl+Shift+]</translation>
    </message>
    <message>
        <source>Ctrl+Shift+[</source>
        <translation>Ctrl+Shift+[</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Selecionar</translation>
    </message>
    <message>
        <source>Select and move components</source>
        <translation>Selecionar e mover componentes</translation>
    </message>
    <message>
        <source>Add: %1 (then click on a band)</source>
        <translation>Incluir: %1 (depois clique em uma banda)</translation>
    </message>
    <message>
        <source>Centre &amp;across the band</source>
        <translation>Centralizar n&amp;a largura da banda</translation>
    </message>
    <message>
        <source>Centre in the band&apos;s hei&amp;ght</source>
        <translation>Centralizar na al&amp;tura da banda</translation>
    </message>
    <message>
        <source>&amp;Lock position</source>
        <translation>&amp;Travar posição</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Go to the propert&amp;ies</source>
        <translation>Ir para as propri&amp;edades</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Page &amp;setup...</source>
        <translation>Configurar &amp;página...</translation>
    </message>
    <message>
        <source>&amp;Title band</source>
        <translation>Banda de &amp;título</translation>
    </message>
    <message>
        <source>S&amp;ummary band</source>
        <translation>Banda de &amp;resumo</translation>
    </message>
    <message>
        <source>&amp;New group...</source>
        <translation>&amp;Novo grupo...</translation>
    </message>
    <message>
        <source>&amp;Delete group...</source>
        <translation>&amp;Excluir grupo...</translation>
    </message>
    <message>
        <source>C&amp;hanges...</source>
        <translation>&amp;Alterações...</translation>
    </message>
    <message>
        <source>Check &amp;layout</source>
        <translation>Verificar &amp;layout</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+P</source>
        <translation>Ctrl+Shift+P</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Localizar...</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>Localizar &amp;próximo</translation>
    </message>
    <message>
        <source>Find pre&amp;vious</source>
        <translation>Localizar a&amp;nterior</translation>
    </message>
    <message>
        <source>Alt+Shift+L</source>
        <translation>Alt+Shift+L</translation>
    </message>
    <message>
        <source>Alt+Shift+R</source>
        <translation>Alt+Shift+R</translation>
    </message>
    <message>
        <source>Alt+Shift+T</source>
        <translation>Alt+Shift+T</translation>
    </message>
    <message>
        <source>Alt+Shift+B</source>
        <translation>Alt+Shift+B</translation>
    </message>
    <message>
        <source>Alt+Shift+H</source>
        <translation>Alt+Shift+H</translation>
    </message>
    <message>
        <source>Alt+Shift+V</source>
        <translation>Alt+Shift+V</translation>
    </message>
    <message>
        <source>Page &amp;header band</source>
        <translation>Banda de &amp;cabeçalho da página</translation>
    </message>
    <message>
        <source>Page &amp;footer band</source>
        <translation>Banda de ro&amp;dapé da página</translation>
    </message>
    <message>
        <source>C&amp;olumn header band</source>
        <translation>Banda de cabeçalho de c&amp;oluna</translation>
    </message>
    <message>
        <source>Co&amp;lumn footer band</source>
        <translation>Banda de rodapé de co&amp;luna</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Menu de contexto</translation>
    </message>
    <message>
        <source>Ne&amp;xt panel</source>
        <translation>Pró&amp;ximo painel</translation>
    </message>
    <message>
        <source>Previous pa&amp;nel</source>
        <translation>Painel a&amp;nterior</translation>
    </message>
    <message>
        <source>Subreport, &amp;fixed size</source>
        <translation>Sub-relatório de tamanho &amp;fixo</translation>
    </message>
    <message>
        <source>Subreport, &amp;stretching</source>
        <translation>Sub-relatório &amp;expansível</translation>
    </message>
    <message>
        <source>Section s&amp;ubreport</source>
        <translation>Sub-relatório de s&amp;eção</translation>
    </message>
    <message>
        <source>&amp;Crosstab (not printed)</source>
        <translation>&amp;Tabela cruzada (não impressa)</translation>
    </message>
</context>
<context>
    <name>designer::DesignerWindow</name>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>&amp;Arrange</source>
        <translation>&amp;Organizar</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Dados</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriedades</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>E&amp;xibir</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Components</source>
        <translation>Componentes</translation>
    </message>
    <message>
        <source>&amp;Panels</source>
        <translation>&amp;Painéis</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Inserir</translation>
    </message>
    <message>
        <source>%1: %2 × %3 mm</source>
        <translation>%1: %2 × %3 mm</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Desfazer %1</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Refazer %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>(no file)</source>
        <translation>(sem arquivo)</translation>
    </message>
    <message>
        <source> (changed)</source>
        <translation> (alterado)</translation>
    </message>
    <message>
        <source>Zoom: %1 %</source>
        <translation>Zoom: %1 %</translation>
    </message>
    <message>
        <source>Report templates (*.rtm);;All files (*)</source>
        <translation>Modelos de relatório (*.rtm);;Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>The report layout could not be saved.
%1</source>
        <translation>Não foi possível salvar o layout do relatório.
%1</translation>
    </message>
    <message>
        <source>The report layout has changed. Save it before opening another one?</source>
        <translation>O layout do relatório foi alterado. Deseja salvá-lo antes de abrir outro?</translation>
    </message>
    <message>
        <source>The report layout could not be opened.
%1</source>
        <translation>Não foi possível abrir o layout do relatório.
%1</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
    <message>
        <source>The report layout has changed. Save it?</source>
        <translation>O layout do relatório foi alterado. Deseja salvá-lo?</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>Largura da página</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Página inteira</translation>
    </message>
    <message>
        <source>&amp;Report</source>
        <translation>&amp;Relatório</translation>
    </message>
    <message>
        <source>The report reaches no data pipeline to group on.</source>
        <translation>O relatório não alcança nenhum pipeline de dados para agrupar.</translation>
    </message>
    <message>
        <source>New group</source>
        <translation>Novo grupo</translation>
    </message>
    <message>
        <source>Break on the field:</source>
        <translation>Quebrar pelo campo:</translation>
    </message>
    <message>
        <source>%1 (breaks on %2)</source>
        <translation>%1 (quebra por %2)</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Excluir grupo</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Estrutura</translation>
    </message>
    <message>
        <source>Layout check</source>
        <translation>Verificação do layout</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Main report</source>
        <translation>Relatório principal</translation>
    </message>
    <message>
        <source>The report layout could not be opened.</source>
        <translation>Não foi possível abrir o layout do relatório.</translation>
    </message>
    <message>
        <source>The report layout could not be saved.</source>
        <translation>Não foi possível salvar o layout do relatório.</translation>
    </message>
    <message>
        <source>The clipboard could not be pasted.</source>
        <translation>Não foi possível colar o conteúdo da área de transferência.</translation>
    </message>
    <message>
        <source>The preview could not be shown.</source>
        <translation>Não foi possível mostrar a visualização.</translation>
    </message>
    <message>
        <source>The page setup could not be shown.</source>
        <translation>Não foi possível mostrar a configuração da página.</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; could not be completed.</source>
        <translation>Não foi possível concluir o comando &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The clipboard holds no components that can be pasted.
%1</source>
        <translation>A área de transferência não contém componentes que possam ser colados.
%1</translation>
    </message>
    <message>
        <source>The change could not be made.
%1</source>
        <translation>Não foi possível fazer a alteração.
%1</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Não foi possível imprimir o relatório.</translation>
    </message>
    <message>
        <source>Select a band to insert the component into.</source>
        <translation>Selecione uma banda para inserir o componente.</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alinhamento</translation>
    </message>
    <message>
        <source>A&amp;lign</source>
        <translation>A&amp;linhar</translation>
    </message>
    <message>
        <source>Select a band to insert the fields into.</source>
        <translation>Selecione uma banda para inserir os campos.</translation>
    </message>
    <message>
        <source>New subreport</source>
        <translation>Novo sub-relatório</translation>
    </message>
    <message>
        <source>Data pipeline of the subreport:</source>
        <translation>Pipeline de dados do sub-relatório:</translation>
    </message>
    <message>
        <source>Subreport added: Enter or a double click opens its report on a tab of its own.</source>
        <translation>Sub-relatório incluído: Enter ou um duplo clique abre o seu relatório numa aba própria.</translation>
    </message>
    <message>
        <source>Crosstabs are kept and edited as components, but the preview and the PDF do not print them.</source>
        <translation>Tabelas cruzadas são mantidas e editadas como componentes, mas a visualização e o PDF não as imprimem.</translation>
    </message>
</context>
<context>
    <name>designer::DisplayFormat</name>
    <message>
        <source>Postal code (CEP)</source>
        <translation>CEP</translation>
    </message>
    <message>
        <source>CPF</source>
        <translation>CPF</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Telefone</translation>
    </message>
    <message>
        <source>Mobile telephone</source>
        <translation>Celular</translation>
    </message>
    <message>
        <source>Thousands separated</source>
        <translation>Com separador de milhar</translation>
    </message>
    <message>
        <source>Leading zeros</source>
        <translation>Com zeros à esquerda</translation>
    </message>
    <message>
        <source>Money</source>
        <translation>Valor monetário</translation>
    </message>
    <message>
        <source>Money with R$</source>
        <translation>Valor com R$</translation>
    </message>
    <message>
        <source>Two decimals</source>
        <translation>Duas casas decimais</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Short date</source>
        <translation>Data curta</translation>
    </message>
    <message>
        <source>Month and year</source>
        <translation>Mês e ano</translation>
    </message>
    <message>
        <source>Date in full</source>
        <translation>Data por extenso</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Time with seconds</source>
        <translation>Hora com segundos</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Data e hora</translation>
    </message>
    <message>
        <source>Date and time with seconds</source>
        <translation>Data e hora com segundos</translation>
    </message>
</context>
<context>
    <name>designer::ElementPainter</name>
    <message>
        <source>Count</source>
        <translation>Contagem</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Mínimo</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máximo</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Média</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>Soma</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Página %1</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>designer::FindBar</name>
    <message>
        <source>Find:</source>
        <translation>Localizar:</translation>
    </message>
    <message>
        <source>Name, caption or field</source>
        <translation>Nome, texto ou campo</translation>
    </message>
    <message>
        <source>Previous (Shift+F3)</source>
        <translation>Anterior (Shift+F3)</translation>
    </message>
    <message>
        <source>Next (F3)</source>
        <translation>Próximo (F3)</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Fechar (Esc)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nada encontrado</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>designer::FormatToolBar</name>
    <message>
        <source>Format</source>
        <translation>Formatação</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Tamanho da fonte</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Negrito</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Itálico</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Sublinhado</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Align text &amp;left</source>
        <translation>Alinhar texto à &amp;esquerda</translation>
    </message>
    <message>
        <source>Ctrl+Shift+L</source>
        <translation>Ctrl+Shift+L</translation>
    </message>
    <message>
        <source>Ce&amp;ntre text</source>
        <translation>Ce&amp;ntralizar texto</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Align text &amp;right</source>
        <translation>Alinhar texto à &amp;direita</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Justify text</source>
        <translation>&amp;Justificar texto</translation>
    </message>
    <message>
        <source>Ctrl+J</source>
        <translation>Ctrl+J</translation>
    </message>
    <message>
        <source>Font colour</source>
        <translation>Cor da fonte</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Cor de fundo</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alinhamento</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Cor</translation>
    </message>
</context>
<context>
    <name>designer::LayoutCheckPanel</name>
    <message>
        <source>%1 has the name %2, which %3 already has</source>
        <translation>%1 tem o nome %2, que %3 já tem</translation>
    </message>
    <message>
        <source>The component name %1 is used twice (%2)</source>
        <translation>O nome de componente %1 é usado duas vezes (%2)</translation>
    </message>
    <message>
        <source>The report</source>
        <translation>O relatório</translation>
    </message>
    <message>
        <source>The group on %1</source>
        <translation>O grupo por %1</translation>
    </message>
    <message>
        <source>Click a finding to select its component</source>
        <translation>Clique em um item para selecionar o componente</translation>
    </message>
    <message>
        <source>%1 uses the data pipeline %2, which is not available</source>
        <translation>%1 usa o pipeline de dados %2, que não está disponível</translation>
    </message>
    <message>
        <source>%1 shows the field %2, which the data pipeline %3 does not have</source>
        <translation>%1 mostra o campo %2, que o pipeline de dados %3 não tem</translation>
    </message>
    <message>
        <source>%1 lies partly outside its band (%2)</source>
        <translation>%1 fica em parte fora da sua banda (%2)</translation>
    </message>
    <message>
        <source>%1 reaches past the printable width of the page (band %2)</source>
        <translation>%1 passa da largura imprimível da página (banda %2)</translation>
    </message>
    <message>
        <source>%1.%2 in the code of %3: line %4, column %5: %6</source>
        <translation>%1.%2 no código de %3: linha %4, coluna %5: %6</translation>
    </message>
    <message>
        <source>The code of %1 cannot be read: %2</source>
        <translation>O código de %1 não pode ser lido: %2</translation>
    </message>
    <message>
        <source>No problems found</source>
        <translation>Nenhum problema encontrado</translation>
    </message>
    <message>
        <source>Errors (%1)</source>
        <translation>Erros (%1)</translation>
    </message>
    <message>
        <source>Warnings (%1)</source>
        <translation>Avisos (%1)</translation>
    </message>
</context>
<context>
    <name>designer::ObjectInspector</name>
    <message>
        <source>Select a component on the page to see its properties.</source>
        <translation>Selecione um componente na página para ver suas propriedades.</translation>
    </message>
    <message>
        <source>Position and size</source>
        <translation>Posição e tamanho</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Topo</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Dados</translation>
    </message>
    <message>
        <source>Pipeline</source>
        <translation>Pipeline</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Data pipeline</source>
        <translation>Pipeline de dados</translation>
    </message>
    <message>
        <source>Data field</source>
        <translation>Campo de dados</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>B</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Negrito</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Itálico</translation>
    </message>
    <message>
        <source>U</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Sublinhado</translation>
    </message>
    <message>
        <source>S</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Strike out</source>
        <translation>Tachado</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Aparência</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparente</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Visível</translation>
    </message>
    <message>
        <source>Auto size</source>
        <translation>Tamanho automático</translation>
    </message>
    <message>
        <source>Word wrap</source>
        <translation>Quebra de linha</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alinhamento</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Justified</source>
        <translation>Justificado</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Borda</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Espessura</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagem</translation>
    </message>
    <message>
        <source>Load from file...</source>
        <translation>Carregar de arquivo...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Esticar</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>Manter proporção</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Retângulo</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Quadrado</translation>
    </message>
    <message>
        <source>Rounded rectangle</source>
        <translation>Retângulo arredondado</translation>
    </message>
    <message>
        <source>Rounded square</source>
        <translation>Quadrado arredondado</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Elipse</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Preenchimento</translation>
    </message>
    <message>
        <source>System variable</source>
        <translation>Variável do sistema</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Data e hora</translation>
    </message>
    <message>
        <source>Print date and time</source>
        <translation>Data e hora da impressão</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>Número da página</translation>
    </message>
    <message>
        <source>Page number (text)</source>
        <translation>Número da página (texto)</translation>
    </message>
    <message>
        <source>Page count</source>
        <translation>Total de páginas</translation>
    </message>
    <message>
        <source>Page of pages</source>
        <translation>Página de total</translation>
    </message>
    <message>
        <source>Page of pages (text)</source>
        <translation>Página de total (texto)</translation>
    </message>
    <message>
        <source>Document name</source>
        <translation>Nome do documento</translation>
    </message>
    <message>
        <source>Shows</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Images (*.bmp *.jpg *.jpeg *.gif *.png);;All files (*)</source>
        <translation>Imagens (*.bmp *.jpg *.jpeg *.gif *.png);;Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Cannot read the picture file %1.</source>
        <translation>Não foi possível ler o arquivo de imagem %1.</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(nenhum)</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (não encontrado)</translation>
    </message>
    <message numerus="yes">
        <source> (and %n more)</source>
        <translation>
            <numerusform> (e mais %n)</numerusform>
            <numerusform> (e mais %n)</numerusform>
        </translation>
    </message>
    <message>
        <source>Stretch with its contents</source>
        <translation>Esticar com o conteúdo</translation>
    </message>
    <message>
        <source>Display format</source>
        <translation>Formato de exibição</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Bar code</source>
        <translation>Código de barras</translation>
    </message>
    <message>
        <source>Interleaved 2 of 5</source>
        <translation>2 de 5 intercalado</translation>
    </message>
    <message>
        <source>Calculate the check digit</source>
        <translation>Calcular o dígito verificador</translation>
    </message>
    <message>
        <source>Print the readable text</source>
        <translation>Imprimir o texto legível</translation>
    </message>
    <message>
        <source>Left to right</source>
        <translation>Da esquerda para a direita</translation>
    </message>
    <message>
        <source>Right to left</source>
        <translation>Da direita para a esquerda</translation>
    </message>
    <message>
        <source>Top to bottom</source>
        <translation>De cima para baixo</translation>
    </message>
    <message>
        <source>Bottom to top</source>
        <translation>De baixo para cima</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientação</translation>
    </message>
    <message>
        <source>Bar width</source>
        <translation>Largura da barra</translation>
    </message>
    <message>
        <source>Bar code type</source>
        <translation>Tipo de código de barras</translation>
    </message>
    <message>
        <source>Check digit</source>
        <translation>Dígito verificador</translation>
    </message>
    <message>
        <source>Readable text</source>
        <translation>Texto legível</translation>
    </message>
    <message>
        <source>Rich text</source>
        <translation>Texto formatado</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Propriedade</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>(choose a preset)</source>
        <translation>(escolha um modelo)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Property %1</source>
        <translation>Propriedade %1</translation>
    </message>
    <message>
        <source>A value is missing.</source>
        <translation>Falta o valor.</translation>
    </message>
    <message>
        <source>“%1” is not one value.</source>
        <translation>“%1” não é um valor.</translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation>Traço</translation>
    </message>
    <message>
        <source>Outline style</source>
        <translation>Estilo do contorno</translation>
    </message>
    <message>
        <source>Outline width</source>
        <translation>Espessura do contorno</translation>
    </message>
    <message>
        <source>Fill style</source>
        <translation>Estilo do preenchimento</translation>
    </message>
</context>
<context>
    <name>designer::OutlineTree</name>
    <message>
        <source>Component</source>
        <translation>Componente</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Click to select, F2 or double-click to rename</source>
        <translation>Clique para selecionar; F2 ou clique duplo para renomear</translation>
    </message>
</context>
<context>
    <name>designer::PageBandPanel</name>
    <message>
        <source>Band</source>
        <translation>Banda</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Visível</translation>
    </message>
    <message>
        <source>Grows with its contents</source>
        <translation>Cresce com o conteúdo</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Band visible</source>
        <translation>Banda visível</translation>
    </message>
    <message>
        <source>Band height</source>
        <translation>Altura da banda</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Pipeline</source>
        <translation>Pipeline</translation>
    </message>
    <message>
        <source>Breaks on</source>
        <translation>Quebra por</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>%1 (%2 × %3 mm)</source>
        <translation>%1 (%2 × %3 mm)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Retrato</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paisagem</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papel</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientação</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colunas</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Margens</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Superior</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Inferior</translation>
    </message>
    <message>
        <source>(report&apos;s pipeline)</source>
        <translation>(pipeline do relatório)</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; &amp;mdash; page setup</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; &amp;mdash; configuração da página</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; &amp;mdash; band</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; &amp;mdash; banda</translation>
    </message>
    <message>
        <source>Keep the group together</source>
        <translation>Manter o grupo junto</translation>
    </message>
    <message>
        <source>Start each group on a new page</source>
        <translation>Iniciar cada grupo em nova página</translation>
    </message>
    <message>
        <source>Print on the first page</source>
        <translation>Imprimir na primeira página</translation>
    </message>
    <message>
        <source>Print on the last page</source>
        <translation>Imprimir na última página</translation>
    </message>
</context>
<context>
    <name>designer::RichTextEditor</name>
    <message>
        <source>B</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Negrito</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Itálico</translation>
    </message>
    <message>
        <source>U</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Sublinhado</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Justified</source>
        <translation>Justificado</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>This text holds pictures, which this editor cannot keep; it is shown only.</source>
        <translation>Este texto contém imagens, que este editor não consegue manter; ele só é exibido.</translation>
    </message>
</context>
<context>
    <name>designer::Styles</name>
    <message>
        <source>Solid</source>
        <translation>Sólido</translation>
    </message>
    <message>
        <source>Dashed</source>
        <translation>Tracejado</translation>
    </message>
    <message>
        <source>Dotted</source>
        <translation>Pontilhado</translation>
    </message>
    <message>
        <source>Dash and dot</source>
        <translation>Traço e ponto</translation>
    </message>
    <message>
        <source>Dash and two dots</source>
        <translation>Traço e dois pontos</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>Linhas horizontais</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>Linhas verticais</translation>
    </message>
    <message>
        <source>Diagonal lines (\)</source>
        <translation>Linhas diagonais (\)</translation>
    </message>
    <message>
        <source>Diagonal lines (/)</source>
        <translation>Linhas diagonais (/)</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>Diagonal grid</source>
        <translation>Grade diagonal</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Simples</translation>
    </message>
    <message>
        <source>Double</source>
        <translation>Duplo</translation>
    </message>
</context>
</TS>
