<resources>
	<resource name="cursors" type="resource_scene">
		<object name="cursor" motion="demo.window">
			<geometry name="shape" model="demo.ui_cursor" local="32 0 0 0 32 0 0 0 1 16 -16 0"/>
		</object>
		<object name="cur_hand" motion="demo.window">
			<geometry name="shape" model="demo.ui_cursor_hand" local="32 0 0 0 32 0 0 0 1 2.5 -16 0"/>
		</object>
		<object name="cur_down" motion="demo.window">
			<geometry name="shape" model="demo.ui_cursor_down" local="32 0 0 0 32 0 0 0 1 0 0 0"/>
		</object>
		<object name="cur_wait" motion="demo.window">
			<geometry name="shape" model="demo.ui_cursor_wait" local="32 0 0 0 32 0 0 0 1 0 0 0"/>
		</object>
		<object name="cur_wrong_click" motion="demo.window">
			<geometry name="shape" model="demo.ui_cursor_wrong" local="32 0 0 0 32 0 0 0 1 16 -16 0"/>
		</object>
		<object name="pick" motion="demo.window">
			<geometry name="shape" model="demo.ui_cursor_hand" local="32 0 0 0 32 0 0 0 1 2.5 -16 0"/>
		</object>
	</resource>
</resources>
