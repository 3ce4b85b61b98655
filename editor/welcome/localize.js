// The texts of the welcome page, one item per slot of the page (the elements of class
// "l_" followed by the item's key), each in the languages the page supports.
var qmSupportedLanguages = ['en', 'de', 'fr', 'es', 'it', 'ko', 'jp', 'ch', 'cht'];

var qmTextItems = {
  show_at_startup: {
    en: 'Show this page when Quillmark starts',
    de: 'Diese Seite beim Start von Quillmark zeigen',
    fr: 'Afficher cette page au démarrage de Quillmark',
    es: 'Mostrar esta página al iniciar Quillmark',
    it: 'Mostra questa pagina all’avvio di Quillmark',
    ko: 'Quillmark 시작 시 이 페이지 표시',
    jp: 'Quillmark の起動時にこのページを表示する',
    ch: '启动 Quillmark 时显示此页',
    cht: '啟動 Quillmark 時顯示此頁'
  },
  thanks: {
    en: 'Thank you for choosing Quillmark!',
    de: 'Danke, dass Sie sich für Quillmark entschieden haben!',
    fr: 'Merci d’avoir choisi Quillmark !',
    es: '¡Gracias por elegir Quillmark!',
    it: 'Grazie per aver scelto Quillmark!',
    ko: 'Quillmark를 선택해 주셔서 감사합니다!',
    jp: 'Quillmark をお選びいただきありがとうございます。',
    ch: '感谢您选择 Quillmark！',
    cht: '感謝您選擇 Quillmark！'
  },
  tips_intro: {
    en: 'Two quick tips to get you started',
    de: 'Zwei kurze Tipps für den Anfang',
    fr: 'Deux astuces rapides pour bien commencer',
    es: 'Dos consejos rápidos para empezar',
    it: 'Due consigli rapidi per iniziare',
    ko: '시작하는 데 도움이 되는 두 가지 팁',
    jp: 'すぐに使える 2 つのヒント',
    ch: '两个快速入门提示',
    cht: '兩個快速入門提示'
  },
  col1_title: {
    en: 'Dockable windows',
    de: 'Andockbare Fenster',
    fr: 'Fenêtres ancrables',
    es: 'Ventanas acoplables',
    it: 'Finestre agganciabili',
    ko: '도킹 창',
    jp: 'ドッキング ウィンドウ',
    ch: '可停靠窗口',
    cht: '可停駐視窗'
  },
  col1_text: {
    en: 'Show or hide the dockable windows (file tree, function list, output window and more) from <b>View &gt; Toolbars / Windows</b>. Click the <b>pin</b> button in a window’s caption to let it slide out of the way while you edit.',
    de: 'Blenden Sie die andockbaren Fenster (Dateibaum, Funktionsliste, Ausgabefenster und mehr) über <b>Ansicht &gt; Symbolleisten/Fenster</b> ein oder aus. Mit der <b>Nadel</b> in der Titelleiste eines Fensters gleitet es beim Bearbeiten aus dem Weg.',
    fr: 'Affichez ou masquez les fenêtres ancrables (arborescence, liste des fonctions, fenêtre de sortie...) depuis <b>Affichage &gt; Barres d’outils/Fenêtres</b>. Le bouton <b>punaise</b> de la barre de titre d’une fenêtre la fait glisser hors du chemin pendant l’édition.',
    es: 'Muestre u oculte las ventanas acoplables (árbol de archivos, lista de funciones, ventana de resultados y más) desde <b>Ver &gt; Barras de herramientas/Ventanas</b>. El botón <b>chincheta</b> de la barra de título de una ventana la aparta mientras edita.',
    it: 'Mostra o nascondi le finestre agganciabili (albero dei file, elenco delle funzioni, finestra di output e altro) da <b>Visualizza &gt; Barre degli strumenti/Finestre</b>. Il pulsante <b>puntina</b> nella barra del titolo di una finestra la fa scorrere via mentre scrivi.',
    ko: '<b>보기 &gt; 도구 모음/창</b>에서 도킹 창(파일 트리, 함수 목록, 출력 창 등)을 표시하거나 숨깁니다. 창 제목 표시줄의 <b>고정</b> 단추를 누르면 편집하는 동안 창이 옆으로 밀려납니다.',
    jp: '<b>表示 &gt; ツールバー/ウィンドウ</b> から、ドッキング ウィンドウ (ファイル ツリー、関数一覧、出力ウィンドウなど) の表示と非表示を切り替えます。ウィンドウのタイトルにある <b>ピン</b> ボタンを押すと、編集中はウィンドウが自動的に隠れます。',
    ch: '通过<b>视图 &gt; 工具栏/窗口</b>显示或隐藏可停靠窗口（文件树、函数列表、输出窗口等）。单击窗口标题栏中的<b>图钉</b>按钮，编辑时窗口会自动滑开。',
    cht: '透過<b>檢視 &gt; 工具列/視窗</b>顯示或隱藏可停駐視窗（檔案樹、函式清單、輸出視窗等）。按一下視窗標題列中的<b>圖釘</b>按鈕，編輯時視窗會自動滑開。'
  },
  col2_title: {
    en: 'Themes',
    de: 'Designs',
    fr: 'Thèmes',
    es: 'Temas',
    it: 'Temi',
    ko: '테마',
    jp: 'テーマ',
    ch: '主题',
    cht: '佈景主題'
  },
  col2_text: {
    en: 'Choose the colours of the whole editor, light or dark, from <b>View &gt; Themes</b>. The theme you pick colours the text, the panels and the menus at once.',
    de: 'Wählen Sie die Farben des ganzen Editors, hell oder dunkel, unter <b>Ansicht &gt; Designs</b>. Das gewählte Design färbt Text, Fenster und Menüs auf einmal.',
    fr: 'Choisissez les couleurs de tout l’éditeur, claires ou sombres, dans <b>Affichage &gt; Thèmes</b>. Le thème choisi colore d’un coup le texte, les panneaux et les menus.',
    es: 'Elija los colores de todo el editor, claros u oscuros, en <b>Ver &gt; Temas</b>. El tema elegido colorea a la vez el texto, los paneles y los menús.',
    it: 'Scegli i colori di tutto l’editor, chiari o scuri, da <b>Visualizza &gt; Temi</b>. Il tema scelto colora insieme il testo, i pannelli e i menu.',
    ko: '<b>보기 &gt; 테마</b>에서 밝거나 어두운 편집기 전체 색을 고릅니다. 선택한 테마가 텍스트, 패널, 메뉴에 한꺼번에 적용됩니다.',
    jp: '<b>表示 &gt; テーマ</b> から、明るい色や暗い色などエディター全体の配色を選びます。選んだテーマはテキスト、パネル、メニューにまとめて適用されます。',
    ch: '通过<b>视图 &gt; 主题</b>为整个编辑器选择明亮或深色的配色。所选主题会同时应用于文本、面板和菜单。',
    cht: '透過<b>檢視 &gt; 佈景主題</b>為整個編輯器選擇明亮或深色的配色。所選主題會同時套用到文字、面板和功能表。'
  },
  footer: {
    en: 'Need help? See our <a href="https://www.quillmark.app/tips/" target="_blank">power tips and tutorials</a>, <a href="https://www.quillmark.app/support/" target="_blank">write to support</a>, <a href="https://www.quillmark.app/forum/" target="_blank">ask in the user forums</a> and <a href="https://www.quillmark.app/tour/" target="_blank">take the tour of what is new</a>.',
    de: 'Hilfe gesucht? Lesen Sie unsere <a href="https://www.quillmark.app/tips/" target="_blank">Profi-Tipps und Anleitungen</a>, <a href="https://www.quillmark.app/support/" target="_blank">schreiben Sie dem Support</a>, <a href="https://www.quillmark.app/forum/" target="_blank">fragen Sie in den Foren</a> oder <a href="https://www.quillmark.app/tour/" target="_blank">entdecken Sie die Neuerungen</a>.',
    fr: 'Besoin d’aide ? Consultez nos <a href="https://www.quillmark.app/tips/" target="_blank">astuces et tutoriels</a>, <a href="https://www.quillmark.app/support/" target="_blank">écrivez au support</a>, <a href="https://www.quillmark.app/forum/" target="_blank">posez vos questions sur les forums</a> ou <a href="https://www.quillmark.app/tour/" target="_blank">découvrez les nouveautés</a>.',
    es: '¿Necesita ayuda? Vea nuestros <a href="https://www.quillmark.app/tips/" target="_blank">trucos y tutoriales</a>, <a href="https://www.quillmark.app/support/" target="_blank">escriba al soporte</a>, <a href="https://www.quillmark.app/forum/" target="_blank">pregunte en los foros</a> o <a href="https://www.quillmark.app/tour/" target="_blank">descubra las novedades</a>.',
    it: 'Serve aiuto? Leggi i nostri <a href="https://www.quillmark.app/tips/" target="_blank">consigli e tutorial</a>, <a href="https://www.quillmark.app/support/" target="_blank">scrivi al supporto</a>, <a href="https://www.quillmark.app/forum/" target="_blank">chiedi nei forum</a> o <a href="https://www.quillmark.app/tour/" target="_blank">scopri le novità</a>.',
    ko: '도움이 필요하신가요? <a href="https://www.quillmark.app/tips/" target="_blank">고급 팁과 자습서</a> · <a href="https://www.quillmark.app/support/" target="_blank">지원팀에 문의</a> · <a href="https://www.quillmark.app/forum/" target="_blank">사용자 포럼</a> · <a href="https://www.quillmark.app/tour/" target="_blank">새 기능 둘러보기</a>를 이용하세요.',
    jp: 'お困りですか? <a href="https://www.quillmark.app/tips/" target="_blank">上級ヒントとチュートリアル</a>、<a href="https://www.quillmark.app/support/" target="_blank">サポートへのお問い合わせ</a>、<a href="https://www.quillmark.app/forum/" target="_blank">ユーザー フォーラム</a>、<a href="https://www.quillmark.app/tour/" target="_blank">新機能ツアー</a>をご利用ください。',
    ch: '需要帮助？请查看<a href="https://www.quillmark.app/tips/" target="_blank">高级技巧和教程</a>、<a href="https://www.quillmark.app/support/" target="_blank">联系支持</a>、<a href="https://www.quillmark.app/forum/" target="_blank">用户论坛</a>或<a href="https://www.quillmark.app/tour/" target="_blank">新功能导览</a>。',
    cht: '需要協助？請參閱<a href="https://www.quillmark.app/tips/" target="_blank">進階技巧與教學</a>、<a href="https://www.quillmark.app/support/" target="_blank">聯絡支援</a>、<a href="https://www.quillmark.app/forum/" target="_blank">使用者論壇</a>或<a href="https://www.quillmark.app/tour/" target="_blank">新功能導覽</a>。'
  }
};
